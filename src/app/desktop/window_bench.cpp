#include "app/desktop/window_bench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <malloc.h>
#include <sys/resource.h>

namespace tw {
namespace {

// The first frames compile shaders and fill caches; they are not what a player sees for long.
constexpr int kWarmUpFrames = 30;
// The resident size is sampled this often, to show whether it stays flat.
constexpr int kMemorySamples = 10;
// Memory is judged from this frame on (the scene stocked, the driver's caches
// filled), sampled every kGrowthEvery frames.
constexpr int kMemoryWarmUpFrames = 600;
constexpr int kGrowthEvery = 100;

// A field of /proc/self/status in MB ("VmRSS", "VmHWM"), 0 where there is none.
double statusMB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field + ":", 0) == 0) return std::strtod(line.c_str() + field.size() + 1, nullptr) / 1024.0;
  return 0.0;
}

// The bytes the C heap holds for live allocations, in MB: whether resident
// growth is memory in use (the driver's, ours) or freed pages kept.
double heapInUseMB() {
  const struct mallinfo2 info = mallinfo2();
  return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// CPU seconds the process has used, all threads (the rasteriser's included).
double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The machine's one-minute load average: frame times on a busy machine say less.
std::string loadAverage() {
  std::ifstream load("/proc/loadavg");
  std::string first;
  load >> first;
  return first.empty() ? "unknown" : first;
}

double percentile(std::vector<double> sorted, double p) {
  if (sorted.empty()) return 0.0;
  std::sort(sorted.begin(), sorted.end());
  return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(p * double(sorted.size())))];
}

// The least-squares slope of MB against frame, in MB a frame: the samples
// swing with what the driver holds for the frames in flight, the slope shows
// whether anything keeps growing under the swing.
double slope(const std::vector<std::pair<int, double>>& samples) {
  if (samples.size() < 2) return 0.0;
  double sx = 0.0, sy = 0.0;
  for (const auto& [x, y] : samples) {
    sx += x;
    sy += y;
  }
  const double n = double(samples.size()), mx = sx / n, my = sy / n;
  double sxy = 0.0, sxx = 0.0;
  for (const auto& [x, y] : samples) {
    sxy += (x - mx) * (y - my);
    sxx += (x - mx) * (x - mx);
  }
  return sxx > 0.0 ? sxy / sxx : 0.0;
}

std::string fixed(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

}  // namespace

int runWindowBench(Engine& engine, WindowOptions options, std::ostream& out) {
  if (options.frames <= 0) options.frames = kBenchFrames;
  options.vsync = false;
  using Clock = std::chrono::steady_clock;
  std::vector<Clock::time_point> starts;
  starts.reserve(std::size_t(options.frames) + 1);
  std::vector<std::pair<int, double>> resident, afterWarmUp, inUseAfterWarmUp;
  const int sampleEvery = std::max(1, options.frames / kMemorySamples);
  double cpuAtWarmUp = 0.0;
  // Draw calls and state changes of the measured frames, added up.
  long draws = 0, hudDraws = 0, stateChanges = 0, uniforms = 0;
  int counted = 0, current = 0;
  // The triangles of a few frames through the run: what the rasteriser bins
  // grows with them, and so does what it holds for the frames in flight.
  struct Snapshot {
    int frame;
    FrameDrawCounts counts;
  };
  std::vector<Snapshot> snapshots;
  const int snapshotAt[] = {kMemoryWarmUpFrames, options.frames / 4, options.frames / 2, options.frames};
  auto innerDraw = options.afterDraw;
  options.afterDraw = [&](const FrameDrawCounts& c) {
    if (std::find(std::begin(snapshotAt), std::end(snapshotAt), current) != std::end(snapshotAt) &&
        (snapshots.empty() || snapshots.back().frame != current))
      snapshots.push_back({current, c});
    if (current > kWarmUpFrames) {
      draws += c.view.draws;
      hudDraws += c.hudDraws;
      stateChanges += c.view.stateChanges;
      uniforms += c.view.uniformUploads;
      ++counted;
    }
    if (innerDraw) innerDraw(c);
  };
  auto inner = options.beforeFrame;
  options.beforeFrame = [&](int frame) {
    current = frame;
    starts.push_back(Clock::now());
    if (frame == kWarmUpFrames + 1) cpuAtWarmUp = cpuSeconds();
    if (frame % sampleEvery == 0) resident.emplace_back(frame, statusMB("VmRSS"));
    if (frame >= kMemoryWarmUpFrames && frame % kGrowthEvery == 0) {
      afterWarmUp.emplace_back(frame, statusMB("VmRSS"));
      inUseAfterWarmUp.emplace_back(frame, heapInUseMB());
    }
    if (inner) inner(frame);
  };
  const int code = runWindow(engine, options);
  starts.push_back(Clock::now());
  const double cpu = cpuSeconds() - cpuAtWarmUp;

  // Frame i lasts from its start to the next frame's.
  std::vector<double> ms;
  for (std::size_t i = kWarmUpFrames; i + 1 < starts.size(); ++i)
    ms.push_back(std::chrono::duration<double, std::milli>(starts[i + 1] - starts[i]).count());
  double total = 0.0;
  for (double m : ms) total += m;
  const double mean = ms.empty() ? 0.0 : total / double(ms.size());
  const char* threads = std::getenv("LP_NUM_THREADS");

  out << "bench: " << starts.size() - 1 << " frames at " << options.width << "x" << options.height
      << ", LP_NUM_THREADS=" << (threads && *threads ? threads : "(all)") << ", load average " << loadAverage()
      << "\n";
  out << "frame time ms: mean " << fixed(mean) << ", median " << fixed(percentile(ms, 0.5)) << ", 95th "
      << fixed(percentile(ms, 0.95)) << ", worst " << fixed(percentile(ms, 1.0)) << " ("
      << fixed(mean > 0.0 ? 1000.0 / mean : 0.0) << " frames per second); CPU time "
      << fixed(ms.empty() ? 0.0 : cpu * 1000.0 / double(ms.size())) << " ms a frame, all threads\n";
  const auto perFrame = [&](long total) { return fixed(counted ? double(total) / counted : 0.0); };
  out << "a frame: " << perFrame(draws) << " draw calls and " << perFrame(stateChanges) << " state changes ("
      << perFrame(uniforms) << " uniform uploads besides) in the 3D view; " << perFrame(hudDraws)
      << " draw calls in the HUD\n";
  if (!snapshots.empty()) {
    // One figure a snapshot, " / " between them.
    const auto each = [&](auto of) {
      for (const Snapshot& s : snapshots) out << (&s == &snapshots.front() ? " " : " / ") << of(s);
    };
    const auto pass = [](DrawPass p) { return [p](const Snapshot& s) { return s.counts.view.triangles[int(p)]; }; };
    out << "triangles sent at frame";
    each([](const Snapshot& s) { return long(s.frame); });
    out << ": shapes";
    each(pass(DrawPass::Shapes));
    out << "; shadows";
    each(pass(DrawPass::Shadows));
    out << "; sea";
    each(pass(DrawPass::Sea));
    out << "; sky";
    each(pass(DrawPass::Sky));
    out << "; HUD";
    each([](const Snapshot& s) { return s.counts.hudTriangles; });
    out << "\n";
  }
  out << "memory MB: peak " << fixed(statusMB("VmHWM")) << "; resident by frame:";
  for (const auto& [frame, mb] : resident) out << " " << frame << ":" << fixed(mb);
  out << "\n";
  if (afterWarmUp.size() >= 2) {
    double low = afterWarmUp.front().second, high = low;
    for (const auto& sample : afterWarmUp) {
      low = std::min(low, sample.second);
      high = std::max(high, sample.second);
    }
    const int span = afterWarmUp.back().first - afterWarmUp.front().first;
    out << "memory after frame " << kMemoryWarmUpFrames << ": growth " << fixed(slope(afterWarmUp) * span)
        << " MB over " << span << " frames (trend of resident size every " << kGrowthEvery << " frames); "
        << fixed(afterWarmUp.front().second) << " to " << fixed(afterWarmUp.back().second) << " MB, between "
        << fixed(low) << " and " << fixed(high) << "; heap in use " << fixed(slope(inUseAfterWarmUp) * span)
        << " MB of it\n";
  }
  return code;
}

}  // namespace tw

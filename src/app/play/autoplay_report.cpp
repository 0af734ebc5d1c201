/*
 * Writes the bot's lines to out_: single events as they happen, a snapshot on request and the
 * closing totals. reportThrow() also keeps the running catch in caught_, which progress() and
 * summary() add up, and it needs the counts fish() saved in atRelease_ when the button was let go.
 */
#include "app/play/autoplay.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "app/play/autoplay_detail.h"

namespace tw {

using namespace autoplay_detail;

void Autoplay::event(const std::string& line) {
  out_ << "autoplay: " << line << " at " << static_cast<long long>(now()) << " s\n";
}

// This throw's catch: what the store gained between the release and the
// hook's return (the bot does nothing else with the store meanwhile).
void Autoplay::reportThrow() {
  const Counts after = stored();
  Counts got{};
  for (std::size_t i = 0; i < got.size(); ++i) {
    // A count that fell adds nothing: 5 before and 3 after is 0, not -2.
    got[i] = std::max(0, after[i] - atRelease_[i]);
    caught_[i] += got[i];
  }
  // Checked after caught_ is updated, so the totals do not depend on whether throws are printed.
  if (!options_.reportThrows) return;
  std::string line = "throw " + std::to_string(throws_) + ":";
  line += sum(got) == 0 ? " nothing caught" : counts(got, '+');
  event(line);
}

void Autoplay::progress() {
  const Vitals v = vitals();
  char vit[80];
  std::snprintf(vit, sizeof vit, "; health %.2f thirst %.2f hunger %.2f", v.health, v.thirst, v.hunger);
  out_ << "autoplay: progress at " << static_cast<long long>(now()) << " s: " << questsDone_ << " of 10 quests, "
       << throws_ << " throws, " << sum(caught_) << " caught; held" << counts(stored()) << (v.known ? vit : "")
       << '\n';
}

void Autoplay::summary() {
  char perThrow[32];
  std::snprintf(perThrow, sizeof perThrow, "%.2f", throws_ ? double(sum(caught_)) / throws_ : 0.0);
  // questsAtStart_ begins at -1, for no game entered; the inner max counts that as 0, so no extra
  // quest is credited to this run.
  out_ << "autoplay: " << questsDone_ << " of 10 quests done (" << std::max(0, questsDone_ - std::max(0, questsAtStart_))
       << " this run) at " << static_cast<long long>(now()) << " s of game time; " << throws_ << " throws\n";
  out_ << "autoplay: caught this run: " << sum(caught_) << " pieces, " << perThrow << " a throw:" << counts(caught_)
       << '\n';
  out_ << "autoplay: stored totals:" << counts(stored()) << '\n';
  out_ << "autoplay: made " << conversions_[2] << " hammer, " << conversions_[3] << " spear, " << conversions_[0]
       << " wood, " << conversions_[1] << " grass; consumed " << consumed_[0] << " water, " << consumed_[1]
       << " food, " << consumed_[2] << " medic kits\n";
  int drivenOff = 0;
  double bitten = 0;
  for (const SharkAttack& a : attacks_) drivenOff += a.drivenOff, bitten += a.bitten;
  char shark[160];
  // n attacks have n - 1 gaps between their starts: starts at 100, 400 and 1000 s give 900 / 2 =
  // 450. A single attack gives 0.
  const double every = attacks_.size() > 1 ? (attacks_.back().start - attacks_.front().start) / (attacks_.size() - 1) : 0;
  std::snprintf(shark, sizeof shark, "%zu shark attacks survived (%d driven off, %.0f s of biting, one every %.0f s)",
                attacks_.size(), drivenOff, bitten, every);
  out_ << "autoplay: " << shark << "; videos: " << videosAsked_ << " asked, " << videosGranted_ << " granted, "
       << noVideo_ << " without a video\n";
}

}  // namespace tw

/*
 * Turns a run into bytes and back. The put functions and Cursor mirror each other, so a change of
 * field order or number coding on one side needs the same change on the other. ReplayWriter
 * gathers input until a frame ends, then sends the frame and its digest, if any, to the file;
 * ReplayReader holds the file in memory and hands it back a frame at a time. Both carry the last
 * frame time, the store at the last digest and the checksum's starting point from record to
 * record, and these must move in step on both sides.
 */
#include "app/play/replay_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#ifndef TIDEWRACK_VERSION
// Builds that do not define a version all count as "dev", so they accept each other's replays.
#define TIDEWRACK_VERSION "dev"
#endif

namespace tw {
namespace {

constexpr char kMagic[] = "TWREPLAY";
// Counts the letters only; the string's closing zero is not written.
constexpr std::size_t kMagicSize = 8;
// These share the tag byte with the InputKind values. next() tests for them first, so an InputKind
// with the code of one of these letters would never be read as an event.
constexpr char kFrameTag = 'F', kTimedFrameTag = 'T', kDigestTag = 'D', kEndTag = 'Z';
constexpr std::uint8_t kHasPlayer = 1, kHasShark = 2;
// Longer texts than this are damage, not names.
constexpr std::uint64_t kLongestText = 1 << 20;

// The inversion on entry undoes the one on return, so a result can be passed back in to go on:
// crc32(crc32(0, a), b) equals the checksum of a and b joined. The writer relies on this to add
// frame after frame, while the reader checks the same stretch in one call.
std::uint32_t crc32(std::uint32_t crc, const char* data, std::size_t size) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ std::uint8_t(data[i])) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

// ---- writing ----
void putByte(std::string& out, std::uint8_t b) { out.push_back(char(b)); }
// Seven bits a byte, lowest first, the high bit meaning that more follow: 300 becomes AC 02.
// Testing v after the body makes zero take one byte rather than none.
void putNumber(std::string& out, std::uint64_t v) {
  do {
    std::uint8_t b = v & 0x7F;
    v >>= 7;
    if (v) b |= 0x80;
    putByte(out, b);
  } while (v);
}
// Moves the sign to the lowest bit so that small negative numbers stay short: 0, -1, 1, -2 become
// 0, 1, 2, 3. The right shift gives all ones for a negative v, which flips the other bits.
void putSigned(std::string& out, std::int64_t v) {
  putNumber(out, (std::uint64_t(v) << 1) ^ std::uint64_t(v >> 63));
}
void putText(std::string& out, const std::string& s) {
  putNumber(out, s.size());
  out += s;
}
// Copies the bits as they are, so a frame time or position reads back exactly, with no rounding
// through text.
template <class T>
void putRaw(std::string& out, T v) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &v, sizeof(T));
  out.append(bytes, sizeof(T));
}
// Four bytes whatever the value, lowest first. The end mark thus has a fixed length, and the
// reader can look for it from the end of the file.
void putFixed32(std::string& out, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) putByte(out, std::uint8_t(v >> (8 * k)));
}

// ---- reading: each fails (false) at the end of the data ----
struct Cursor {
  // The string is not copied and must outlive the cursor. No method moves the place past its end,
  // which keeps data.size() - at from wrapping round below zero.
  const std::string& data;
  std::size_t at;

  bool byte(std::uint8_t& b) {
    if (at >= data.size()) return false;
    b = std::uint8_t(data[at++]);
    return true;
  }
  // Takes ten bytes at most (shifts 0 to 63) and fails if the tenth still asks for more, so
  // damaged data cannot run the shift past 63 bits.
  bool number(std::uint64_t& v) {
    v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      std::uint8_t b;
      if (!byte(b)) return false;
      v |= std::uint64_t(b & 0x7F) << shift;
      if (!(b & 0x80)) return true;
    }
    return false;
  }
  bool signedNumber(std::int64_t& v) {
    std::uint64_t u;
    if (!number(u)) return false;
    // Undoes putSigned: 3 gives 1 ^ -1, which is -2, and 4 gives 2 ^ 0, which is 2.
    v = std::int64_t(u >> 1) ^ -std::int64_t(u & 1);
    return true;
  }
  // The length is checked against the bytes left before anything is allocated, so a damaged count
  // fails here instead of asking for a huge string.
  bool text(std::string& s) {
    std::uint64_t n;
    if (!number(n) || n > kLongestText || n > data.size() - at) return false;
    s.assign(data, at, n);
    at += n;
    return true;
  }
  template <class T>
  bool raw(T& v) {
    if (data.size() - at < sizeof(T)) return false;
    std::memcpy(&v, data.data() + at, sizeof(T));
    at += sizeof(T);
    return true;
  }
  bool fixed32(std::uint32_t& v) {
    v = 0;
    for (int k = 0; k < 4; ++k) {
      std::uint8_t b;
      if (!byte(b)) return false;
      v |= std::uint32_t(b) << (8 * k);
    }
    return true;
  }
};

// Numbers are stored in up to 64 bits but used as 32; one out of range becomes the nearest limit
// instead of wrapping to an unrelated value.
std::int32_t clampToInt(std::int64_t v) {
  return std::int32_t(std::max<std::int64_t>(INT32_MIN, std::min<std::int64_t>(INT32_MAX, v)));
}

}  // namespace

const char* gameVersion() { return TIDEWRACK_VERSION; }

// ---- ReplayWriter ----

ReplayWriter::~ReplayWriter() {
  // No end mark is written here, so a run that never reached finish() reads back as cut short, not
  // as ended.
  if (fd_ >= 0) ::close(fd_);
}

bool ReplayWriter::open(const std::string& path, const ReplayHeader& header, std::string& error) {
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    error = "cannot write the replay " + path + " (" + std::strerror(errno) + ")";
    return false;
  }
  path_ = path;
  buffer_.assign(kMagic, kMagicSize);
  putByte(buffer_, kReplayFormat);
  // The header's checksum starts after the magic and the format byte, which the reader tests on
  // their own before it trusts the layout of the rest.
  const std::size_t from = buffer_.size();
  putText(buffer_, header.version);
  putNumber(buffer_, header.seed);
  putNumber(buffer_, header.settings.size());
  for (const auto& [key, value] : header.settings) {
    putText(buffer_, key);
    putText(buffer_, value);
  }
  putSigned(buffer_, header.startScene);
  putNumber(buffer_, header.store.size());
  for (const auto& [key, value] : header.store) {
    putText(buffer_, key);
    putSigned(buffer_, value);
    // The first digest lists its changes against these starting contents, just as the reader
    // begins from the header's store.
    lastStore_[key] = value;
  }
  putFixed32(buffer_, crc32(0, buffer_.data() + from, buffer_.size() - from));
  crc_ = 0;
  send();
  return !failed_;
}

// Held until its frame is written: input after the last frame never played.
void ReplayWriter::event(const InputEvent& e) {
  if (fd_ < 0) return;
  putByte(pending_, std::uint8_t(e.kind));
  // The layout decides which fields follow the tag and nothing in the file names them, so next()
  // must walk the same layout in the same order: name, whole numbers, floats, seconds.
  const InputLayout layout = layoutOf(e.kind);
  if (layout.name) putText(pending_, e.name);
  for (int k = 0; k < layout.ints; ++k) putSigned(pending_, e.i[k]);
  const float* floats[] = {&e.x, &e.y, &e.z, &e.w};
  for (int k = 0; k < layout.floats; ++k) putRaw(pending_, *floats[k]);
  if (layout.seconds) putRaw(pending_, e.seconds);
}

void ReplayWriter::frame(double seconds, const StateDigest* digest) {
  if (fd_ < 0) return;
  std::size_t from = buffer_.size();
  buffer_ += pending_;
  pending_.clear();
  // An unchanged frame time costs only the tag. lastSeconds_ starts at -1, which no real frame
  // time equals, so the first frame carries its time in full.
  if (seconds == lastSeconds_) {
    putByte(buffer_, kFrameTag);
  } else {
    putByte(buffer_, kTimedFrameTag);
    putRaw(buffer_, seconds);
    lastSeconds_ = seconds;
  }
  // Only the bytes added by this call go in; the digest adds its own below, so nothing is counted
  // twice.
  crc_ = crc32(crc_, buffer_.data() + from, buffer_.size() - from);
  // The digest goes into the same buffer and sends it, so the frame and its check leave together.
  if (digest) this->digest(*digest);
  else send();
}

void ReplayWriter::digest(const StateDigest& d) {
  if (fd_ < 0) return;
  const StateDigest* digest = &d;
  {
    // When called from frame() the buffer already holds that frame, whose bytes are in crc_; the
    // checksum goes on from here.
    const std::size_t from = buffer_.size();
    putByte(buffer_, kDigestTag);
    putNumber(buffer_, std::uint64_t(digest->frame));
    // What changed in the store since the last digest: keys set, then keys gone.
    std::string changes;
    // The count stands before the changes in the file but is known only after both loops, hence
    // the separate string. If the store went from a=1, b=2 to a=1, c=3, it holds c set to 3 and b
    // removed, and the count is 2.
    std::uint64_t count = 0;
    for (const auto& [key, value] : digest->store) {
      auto was = lastStore_.find(key);
      if (was != lastStore_.end() && was->second == value) continue;
      putText(changes, key);
      putByte(changes, 1);
      putSigned(changes, value);
      ++count;
    }
    for (const auto& [key, value] : lastStore_)
      if (!digest->store.count(key)) {
        putText(changes, key);
        putByte(changes, 0);
        ++count;
      }
    // The next digest is measured against this one, so the whole store is taken over, removed keys
    // included.
    lastStore_.clear();
    for (const auto& [key, value] : digest->store) lastStore_.emplace(key, value);
    putNumber(buffer_, count);
    buffer_ += changes;
    putByte(buffer_, std::uint8_t((digest->player ? kHasPlayer : 0) | (digest->shark ? kHasShark : 0)));
    for (const std::optional<Vec3>* at : {&digest->player, &digest->shark})
      if (*at) {
        putRaw(buffer_, (*at)->x);
        putRaw(buffer_, (*at)->y);
        putRaw(buffer_, (*at)->z);
      }
    putNumber(buffer_, digest->objects);
    putText(buffer_, digest->hook);
    // The digest's own bytes are covered, but not the four of the checksum that follows. The next
    // stretch starts from 0 after them, where the reader sets crcFrom_.
    crc_ = crc32(crc_, buffer_.data() + from, buffer_.size() - from);
    putFixed32(buffer_, crc_);
    crc_ = 0;
  }
  send();
}

void ReplayWriter::finish() {
  if (fd_ < 0) return;
  putByte(buffer_, kEndTag);
  // The file's full size, this number included: what was written, the tag waiting in the buffer,
  // and 4 bytes for the number itself.
  putFixed32(buffer_, std::uint32_t(written_ + buffer_.size() + 4));
  send();
  ::close(fd_);
  fd_ = -1;
}

// One write per frame: what the kernel holds survives the process being killed.
void ReplayWriter::send() {
  const char* p = buffer_.data();
  std::size_t left = buffer_.size();
  while (left > 0 && !failed_) {
    const ssize_t n = ::write(fd_, p, left);
    // A signal before any byte was taken is no failure; the same bytes are tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed_ = true;  // a full disk: the replay stops where it is, the game goes on
      break;
    }
    // The kernel may take only part of the buffer; the loop goes on with the rest, and written_
    // counts just what was taken.
    p += n;
    left -= std::size_t(n);
    written_ += std::uint64_t(n);
  }
  // Emptied after a failure too. As failed_ stays set, nothing later is written, the end mark
  // included, so the file is left as a recording cut short.
  buffer_.clear();
}

// ---- ReplayReader ----

bool ReplayReader::open(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the replay " + path + " (" + std::strerror(errno) + ")";
    return false;
  }
  data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (data_.size() < kMagicSize + 1 || data_.compare(0, kMagicSize, kMagic) != 0) {
    error = path + " is not a replay";
    return false;
  }
  const std::uint8_t format = std::uint8_t(data_[kMagicSize]);
  // Tested before the checksum, since another format may lay out its header differently.
  if (format != kReplayFormat) {
    error = path + " is a replay of format " + std::to_string(format) + "; this game plays format " +
            std::to_string(kReplayFormat);
    return false;
  }
  Cursor c{data_, kMagicSize + 1};
  const std::size_t from = c.at;
  std::uint64_t settings = 0, storeSize = 0;
  std::int64_t scene = 0;
  // The number of entries is bounded as well as their length, and each loop below stops at the
  // first entry that does not read.
  bool ok = c.text(header_.version) && c.number(header_.seed) && c.number(settings) && settings <= kLongestText;
  for (std::uint64_t k = 0; ok && k < settings; ++k) {
    std::pair<std::string, std::string> kv;
    ok = c.text(kv.first) && c.text(kv.second);
    header_.settings.push_back(std::move(kv));
  }
  ok = ok && c.signedNumber(scene) && c.number(storeSize) && storeSize <= kLongestText;
  for (std::uint64_t k = 0; ok && k < storeSize; ++k) {
    std::string key;
    std::int64_t value = 0;
    ok = c.text(key) && c.signedNumber(value);
    header_.store.emplace_back(key, clampToInt(value));
    store_[key] = clampToInt(value);
  }
  const std::size_t end = c.at;
  std::uint32_t crc = 0;
  if (!ok || !c.fixed32(crc) || crc != crc32(0, data_.data() + from, end - from)) {
    error = path + " is damaged: its header does not read back";
    return false;
  }
  header_.startScene = int(scene);
  // Compared only once the checksum holds, so a damaged version text is reported as damage and not
  // as another version.
  if (header_.version != gameVersion()) {
    error = path + " was recorded by version " + header_.version + " of the game; this is version " + gameVersion();
    return false;
  }
  at_ = crcFrom_ = c.at;
  if (data_.size() >= at_ + 5) {
    Cursor tail{data_, data_.size() - 4};
    std::uint32_t size = 0;
    // A file of 1000 bytes is whole when byte 995 is the end tag and the last four bytes say 1000.
    // From then on data that runs out means damage, not a cut.
    whole_ = data_[data_.size() - 5] == kEndTag && tail.fixed32(size) && size == data_.size();
  }
  // Damage anywhere is found before anything plays: a damaged file is refused, not half played.
  ReplayReader scan = *this;
  // The scan runs on a copy, so this reader stays at the first frame with the header's store. A
  // recording cut short passes, as only Damaged is refused.
  ReplayFrame frame;
  while (scan.next(frame)) {
  }
  if (scan.status() == Status::Damaged) {
    error = path + " is damaged: " + scan.problem();
    return false;
  }
  return true;
}

bool ReplayReader::cut() {
  if (whole_) return damaged("a record after frame " + std::to_string(frames_) + " does not read");
  status_ = Status::Truncated;
  return false;
}

bool ReplayReader::damaged(std::string what) {
  status_ = Status::Damaged;
  problem_ = std::move(what);
  return false;
}

bool ReplayReader::next(ReplayFrame& frame) {
  // Ended, Truncated and Damaged are final: once one is set, each later call returns false.
  if (status_ != Status::Reading) return false;
  frame.events.clear();
  frame.digest.reset();
  Cursor c{data_, at_};
  const auto where = [this] { return "after frame " + std::to_string(frames_); };
  for (;;) {
    std::uint8_t tag;
    if (!c.byte(tag)) {
      // Events may have been read by now, but without their frame they are not played: at_ and
      // frames_ still stand at the last whole frame.
      return cut();
    }
    if (tag == kEndTag) {
      if (c.at + 4 > data_.size()) return cut();
      if (c.at + 4 != data_.size()) return damaged("an end mark " + where() + " before the end of the file");
      status_ = Status::Ended;
      return false;
    }
    if (tag == kFrameTag || tag == kTimedFrameTag) {
      // The new time stays in seconds_ for the plain frames that follow.
      if (tag == kTimedFrameTag && !c.raw(seconds_)) return cut();
      // Written as a negated range so that a NaN, which fails every comparison, is refused too.
      if (!(seconds_ >= 0.0 && seconds_ <= 1.0)) return damaged("a frame time of " + std::to_string(seconds_) + " s " + where());
      frame.seconds = seconds_;
      ++frames_;
      at_ = c.at;
      break;
    }
    // A digest is taken together with its frame further down, so one met here has no frame of its
    // own.
    if (tag == kDigestTag) return damaged("a check with no frame before it " + where());
    if (!validInputKind(tag)) return damaged("an unknown record " + where());
    InputEvent e;
    e.kind = InputKind(tag);
    const InputLayout layout = layoutOf(e.kind);
    bool ok = !layout.name || c.text(e.name);
    for (int k = 0; ok && k < layout.ints; ++k) {
      std::int64_t v = 0;
      ok = c.signedNumber(v);
      e.i[k] = clampToInt(v);
    }
    float* floats[] = {&e.x, &e.y, &e.z, &e.w};
    for (int k = 0; ok && k < layout.floats; ++k) ok = c.raw(*floats[k]);
    if (ok && layout.seconds) ok = c.raw(e.seconds);
    if (!ok) {
      return cut();
    }
    frame.events.push_back(std::move(e));
  }

  // The frame is whole; a digest may follow it.
  if (c.at < data_.size() && std::uint8_t(data_[c.at]) == std::uint8_t(kDigestTag)) {
    ++c.at;
    StateDigest d;
    std::uint64_t number = 0, changes = 0, objects = 0;
    std::uint8_t which = 0;
    bool ok = c.number(number) && c.number(changes) && changes <= kLongestText;
    // The changes go into a copy; store_ takes them over only when the checksum and frame number
    // agree.
    std::map<std::string, std::int32_t, std::less<>> store = store_;
    for (std::uint64_t k = 0; ok && k < changes; ++k) {
      std::string key;
      std::uint8_t set = 0;
      std::int64_t value = 0;
      // A removed key has no value after its 0 byte, so none is read.
      ok = c.text(key) && c.byte(set) && (!set || c.signedNumber(value));
      if (set) store[key] = clampToInt(value);
      else store.erase(key);
    }
    ok = ok && c.byte(which);
    for (std::optional<Vec3>* at : {&d.player, &d.shark}) {
      if (!ok || !(which & (at == &d.player ? kHasPlayer : kHasShark))) continue;
      Vec3 v;
      ok = c.raw(v.x) && c.raw(v.y) && c.raw(v.z);
      *at = v;
    }
    ok = ok && c.number(objects) && c.text(d.hook);
    const std::size_t end = c.at;
    std::uint32_t crc = 0;
    if (!ok || !c.fixed32(crc)) {
      // The frame plays; its check was cut off.
      if (whole_) return damaged("a check " + where() + " does not read");
      // The frame is still returned, without a digest, and the status makes the next call return
      // false.
      at_ = data_.size();
      status_ = Status::Truncated;
      return true;
    }
    // Covers the bytes from the end of the previous checksum, or of the header, up to this one:
    // the same stretch the writer summed piece by piece in crc_.
    if (crc != crc32(0, data_.data() + crcFrom_, end - crcFrom_))
      return damaged("the frames before the check at frame " + std::to_string(number) + " do not read back");
    if (long(number) != frames_) return damaged("a check of frame " + std::to_string(number) + " " + where());
    d.frame = long(number);
    d.objects = objects;
    store_ = store;
    d.store = std::move(store);
    frame.digest = std::move(d);
    at_ = crcFrom_ = c.at;
  }
  return true;
}

}  // namespace tw

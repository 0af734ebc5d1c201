/*
 * Shows stored item counts against the current quest's needs and builds the quest's raft piece
 * when they suffice. Progress lives in the preference store, while the fields hold what was last
 * read from it and what is on display. update fills the requirement fields and marks them filled,
 * and QuestBuild relies on that before it tests and deducts. A successful build continues through
 * delayed calls made by name: offLoad reveals the piece, orbit swaps the player for camorbit, and
 * offquest shows the cleared screen and stops game time.
 */
#include "game/quests/questmanager.h"

#include <charconv>
#include <string>
#include <string_view>

#include "game/ads/adscallermanager.h"
#include "game/state/state_keys.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/device/preference_store.h"

namespace tw {

// One requirement kind: the key it is counted in, its requirement field and its label list.
struct QuestManager::KindSlot {
  const char* key;
  // Pointers to members, so one shared table serves each instance; they are applied to this where
  // they are used.
  int QuestManager::*need;
  std::vector<Ref<Text>> QuestManager::*labels;
};

// The kind is the row's index, so it must lie from 0 to kKinds - 1 and the rows must keep the
// order of the kind constants.
const QuestManager::KindSlot& QuestManager::slot(int kind) {
  static const KindSlot slots[kKinds] = {
      {"barrels", &QuestManager::NBarrels, &QuestManager::Barrels},
      {"cloth", &QuestManager::Ncloth, &QuestManager::cloth},
      {"grass", &QuestManager::NGrasses, &QuestManager::Grasses},
      {"wood", &QuestManager::NWoods, &QuestManager::Woods},
      {"plank", &QuestManager::Nplanks, &QuestManager::planks},
      {"bush", &QuestManager::NBushes, &QuestManager::Bushes},
      {"leaves", &QuestManager::NLeaves, &QuestManager::Leaves},
      {"crates", &QuestManager::Ncrates, &QuestManager::crates},
      {"metal", &QuestManager::Nmetal, &QuestManager::metal},
  };
  return slots[kind];
}

namespace {

struct Need {
  int kind;
  int amount;
};
// Each quest's three needs in the order the build control tests them, and
// the order it deducts them in.
struct QuestRow {
  Need tested[3];
  // Kinds only: the amounts are taken from the requirement fields when the quest is built. Both
  // lists of a row must name the same kinds, or an item would be tested and not paid, or paid and
  // not tested.
  int deducted[3];
};

using Q = QuestManager;
// Quest 7 asks for 8 wood and quest 8 for 9: the wood need skips 7.
constexpr QuestRow kQuestRows[QuestManager::kQuestCount] = {
    {{{Q::kPlank, 5}, {Q::kBush, 5}, {Q::kMetal, 3}}, {Q::kPlank, Q::kBush, Q::kMetal}},
    {{{Q::kWood, 1}, {Q::kGrass, 1}, {Q::kCloth, 1}}, {Q::kWood, Q::kGrass, Q::kCloth}},
    {{{Q::kWood, 2}, {Q::kGrass, 2}, {Q::kPlank, 5}}, {Q::kWood, Q::kGrass, Q::kPlank}},
    {{{Q::kWood, 3}, {Q::kLeaves, 10}, {Q::kPlank, 5}}, {Q::kWood, Q::kLeaves, Q::kPlank}},
    {{{Q::kWood, 4}, {Q::kCrates, 10}, {Q::kBarrels, 10}}, {Q::kWood, Q::kBarrels, Q::kCrates}},
    {{{Q::kWood, 5}, {Q::kGrass, 5}, {Q::kBarrels, 10}}, {Q::kWood, Q::kBarrels, Q::kGrass}},
    {{{Q::kWood, 6}, {Q::kGrass, 6}, {Q::kMetal, 10}}, {Q::kWood, Q::kMetal, Q::kGrass}},
    {{{Q::kWood, 8}, {Q::kCloth, 5}, {Q::kMetal, 10}}, {Q::kWood, Q::kMetal, Q::kCloth}},
    {{{Q::kWood, 9}, {Q::kCloth, 10}, {Q::kGrass, 7}}, {Q::kWood, Q::kGrass, Q::kCloth}},
    {{{Q::kWood, 10}, {Q::kPlank, 30}, {Q::kMetal, 20}}, {Q::kWood, Q::kMetal, Q::kPlank}},
};

// Guards indexing into kQuestRows. It turns down the 10 that is reached once the last quest is
// built.
bool isQuest(int n) { return n >= 0 && n < QuestManager::kQuestCount; }

}  // namespace

const char* QuestManager::keyOf(int kind) { return slot(kind).key; }

// The kinds come in the order they are tested, not the order they are deducted. The quest must be
// in the range isQuest accepts, as it is used as an index directly.
std::array<int, 3> QuestManager::kindsOf(int quest) {
  const QuestRow& row = kQuestRows[quest];
  return {row.tested[0].kind, row.tested[1].kind, row.tested[2].kind};
}

void QuestManager::describe(ClassBuilder<QuestManager>& b) {
  b.field("Raft", &QuestManager::Raft)
      .field("Quests", &QuestManager::Quests)
      .field("NotenoughCoins", &QuestManager::NotenoughCoins)
      .field("Load", &QuestManager::Load)
      .field("QuestCompleted", &QuestManager::QuestCompleted)
      .field("ClearedScreen", &QuestManager::ClearedScreen)
      .field("Hammar", &QuestManager::Hammar)
      .field("Hammarbtn", &QuestManager::Hammarbtn)
      .field("HammarAnim", &QuestManager::HammarAnim)
      .field("playscreen", &QuestManager::playscreen)
      .field("craftparticle", &QuestManager::craftparticle)
      .field("Barrels", &QuestManager::Barrels)
      .field("cloth", &QuestManager::cloth)
      .field("Grasses", &QuestManager::Grasses)
      .field("Woods", &QuestManager::Woods)
      .field("planks", &QuestManager::planks)
      .field("Bushes", &QuestManager::Bushes)
      .field("Leaves", &QuestManager::Leaves)
      .field("crates", &QuestManager::crates)
      .field("metal", &QuestManager::metal)
      .field("Hook", &QuestManager::Hook)
      .field("Hookbtn", &QuestManager::Hookbtn)
      .field("btnsound", &QuestManager::btnsound)
      .field("player", &QuestManager::player)
      .field("camorbit", &QuestManager::camorbit)
      .field("valueOfquest", &QuestManager::valueOfquest)
      .field("NBarrels", &QuestManager::NBarrels)
      .field("Ncloth", &QuestManager::Ncloth)
      .field("NGrasses", &QuestManager::NGrasses)
      .field("NWoods", &QuestManager::NWoods)
      .field("Nplanks", &QuestManager::Nplanks)
      .field("NBushes", &QuestManager::NBushes)
      .field("NLeaves", &QuestManager::NLeaves)
      .field("Ncrates", &QuestManager::Ncrates)
      .field("Nmetal", &QuestManager::Nmetal)
      .field("flagad", &QuestManager::flagad)
      .method("QuestBuild", &QuestManager::QuestBuild)
      .method("orbitoff", &QuestManager::orbitoff)
      .method("btnsoundeffect", &QuestManager::btnsoundeffect)
      .method("off", &QuestManager::off)
      .method("offLoad", &QuestManager::offLoad)
      .method("orbit", &QuestManager::orbit)
      .method("offquest", &QuestManager::offquest);
}

// Every time a game scene starts, whether a new game or a continued one.
void QuestManager::initialiseQuestState(PreferenceStore& store) {
  store.setInt(keys::kGamePlayed, 1);
  // Runs only while the start key reads 0 and then sets it, so a continued game keeps its
  // progress. A build of -1 means no piece yet, since 0 already stands for the first piece.
  if (store.getInt(keys::kStart) == 0) {
    store.setInt(keys::kBuild, -1);
    store.setInt(keys::kStart, 1);
    store.setInt(keys::kValue, 0);
  }
}

// Quest i adds piece i and shows panel i: a list that is short or holds a gap
// would leave a quest that can be built without a piece or read without a panel.
void QuestManager::checkContent() {
  Scene& scene = gameObject().scene();
  auto check = [&](const std::vector<ObjectRef>& list, const char* field, const char* what) {
    // A wrong length is reported once and ends the check of that list; gaps are reported one by
    // one only when the length is right.
    if (list.size() != static_cast<std::size_t>(kQuestCount)) {
      scene.refuse(gameObject(), field,
                   "holds " + std::to_string(list.size()) + " " + what + "; one per quest (10) is needed");
      return;
    }
    for (std::size_t i = 0; i < list.size(); ++i)
      if (!list[i]) scene.refuse(gameObject(), field, "entry " + std::to_string(i) + " refers to nothing");
  };
  check(Raft, "Raft", "pieces");
  check(Quests, "Quests", "panels");
}

void QuestManager::awake() {
  checkContent();
  // Must come before refreshRaft below, which reads the build key: in a new game it has to find
  // the -1 written here.
  if (PreferenceStore* store = PreferenceStore::current()) initialiseQuestState(*store);
  flagad = 0;
  setActive(ClearedScreen, false);
  setActive(NotenoughCoins, false);
  setActive(player, true);
  setActive(camorbit, false);
  setActive(Load, false);
  setActive(QuestCompleted, false);
  refreshRaft();
  setActive(playscreen, true);
}

// The needs are filled from the quest number the previous frame left, and that number is refreshed
// last. After a quest changes, the new needs therefore reach the fields one frame later and the
// labels one frame after that.
void QuestManager::update() {
  const bool storeChanged = storeWatch_.changed();
  bool remade = false;
  for (int k = 0; k < kKinds; ++k) {
    const KindSlot& s = slot(k);
    Shown& shown = shown_[k];
    if (storeChanged) {
      shown.count = PreferenceStore::readCurrent(s.key);
      // Size 0 marks the text as stale. A finished text has at least three characters, such as
      // 0/1, so the two cannot be confused.
      shown.size = 0;
    }
    if (shown.size == 0 || shown.need != this->*s.need) {
      shown.need = this->*s.need;
      // The count gets 11 characters, enough for a 32-bit int with its sign, and the slash and the
      // need follow. A count of 3 against a need of 5 becomes 3/5 with size 3; there is no
      // terminating zero, so readers must use the size.
      char* end = std::to_chars(shown.text, shown.text + 11, shown.count).ptr;
      *end++ = '/';
      end = std::to_chars(end, shown.text + sizeof shown.text, shown.need).ptr;
      shown.size = static_cast<std::uint8_t>(end - shown.text);
      remade = true;
    }
  }
  // The labels are looked at only when a row was made again or some label
  // changed since they were last shown (a text written over shows the row again).
  if (remade || Text::changes() != labelChanges_) {
    for (int k = 0; k < kKinds; ++k) {
      const std::string_view text(shown_[k].text, shown_[k].size);
      for (const Ref<Text>& label : this->*slot(k).labels)
        if (Text* t = label.get()) t->show(text);
    }
    // Taken after the labels are written, so that this method's own writes do not count as a
    // change on the next frame.
    labelChanges_ = Text::changes();
  }
  if (isQuest(valueOfquest)) {
    // Only the current quest's three kinds are written; the other requirement fields keep what
    // they held.
    for (const Need& n : kQuestRows[valueOfquest].tested) this->*slot(n.kind).need = n.amount;
    needsFilled = true;
  }
  if (storeChanged) questsDone_ = PreferenceStore::readCurrent(keys::kQuests);
  valueOfquest = questsDone_;
  // Once all ten quests are done no index matches, and every panel is hidden.
  for (std::size_t i = 0; i < Quests.size(); ++i) setActive(Quests[i], int(i) == valueOfquest);
}

void QuestManager::QuestBuild() {
  // The quest to build comes from the store, not from valueOfquest, which follows the count of
  // finished quests.
  const int v = PreferenceStore::readCurrent(keys::kValue);
  if (!isQuest(v)) return;
  // Before the first frame tick every requirement field is still 0 and any
  // quest would be given away, so a press then does nothing. From the first
  // fill on the fields are tested as they stand.
  if (!needsFilled) return;
  const QuestRow& row = kQuestRows[v];
  // All three needs are tested before anything is deducted, so a shortage leaves the store as it
  // was. A count equal to the need is enough: quest 0 with 5 planks, 5 bushes and 2 metal stops at
  // the metal, as 2 is less than 3.
  for (const Need& n : row.tested) {
    if (PreferenceStore::readCurrent(slot(n.kind).key) < this->*slot(n.kind).need) {
      setActive(NotenoughCoins, true);
      invoke("off", 2.0f);
      return;
    }
  }
  // Piece v belongs to quest v, so this is the highest piece to show. refreshRaft reads it when
  // offLoad runs.
  PreferenceStore::writeCurrent(keys::kBuild, v);
  for (int kind : row.deducted) {
    const KindSlot& s = slot(kind);
    // The same fields were just tested, so the count does not drop below 0: 7 planks less 5 leaves
    // 2.
    PreferenceStore::addCurrent(s.key, -(this->*s.need));
  }
  PreferenceStore::addCurrent(keys::kQuests, 1);
  if (GameObject* hammer = Hammar.get())
    if (auto* anim = hammer->get<AnimationPlayer>()) anim->play(HammarAnim);
  setActive(Load, true);
  if (v == 0 || v == 2) playButtonSound();
  invoke("offLoad", 4.0f);
  // Moves on in step with the quest count raised above: this key picks the quest to build next,
  // that count the panel on show.
  PreferenceStore::writeCurrent(keys::kValue, v + 1);
  setActive(Hammar, false);
  setActive(Hammarbtn, false);
  setActive(Hook, true);
  setActive(Hookbtn, true);
}

void QuestManager::off() { setActive(NotenoughCoins, false); }

void QuestManager::offLoad() {
  setActive(Load, false);
  if (ParticleSystem* burst = craftparticle.get()) burst->play();
  // Both delays count from here, so after the build itself orbit comes at about 6 s and offquest
  // at about 10 s.
  invoke("orbit", 2.0f);
  invoke("offquest", 6.0f);
  setActive(playscreen, false);
  refreshRaft();
}

void QuestManager::orbit() {
  setActive(camorbit, true);
  setActive(player, false);
}

void QuestManager::offquest() {
  setActive(QuestCompleted, false);
  setActive(ClearedScreen, true);
  setActive(playscreen, false);
  // Game time stops only here, after the last delayed call of the build has been reached.
  Time::setTimeScale(0.0f);
  // At most one ad call is made per wake. The flag is set only when a manager exists, so a quest
  // finished without one leaves the next free to try.
  if (flagad == 0) {
    if (AdsCallerManager* ads = AdsCallerManager::Instance()) {
      ads->LevelCompleteAdCall();
      flagad = 1;
    }
  }
}

void QuestManager::orbitoff() {
  setActive(camorbit, false);
  setActive(player, true);
}

void QuestManager::btnsoundeffect() { playButtonSound(); }

void QuestManager::playButtonSound() {
  // With no audio source found, the sound is skipped.
  if (auto* audio = gameObject().getInParents<AudioSource>()) audio->playOneShot(btnsound);
}

// Pieces 0 to "build" are shown; later pieces keep what the scene gave them.
void QuestManager::refreshRaft() {
  const int built = PreferenceStore::readCurrent(keys::kBuild);
  for (std::size_t i = 0; i < Raft.size(); ++i) {
    // With built at 2, pieces 0, 1 and 2 are shown and piece 3 onward is left alone; a negative
    // value hides them all.
    if (built < 0) setActive(Raft[i], false);
    else if (int(i) <= built) setActive(Raft[i], true);
  }
}

}  // namespace tw

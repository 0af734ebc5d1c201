/*
 * Checks the two-way mapping between enum values and their text, the field adapter built on it,
 * and the trimming of blanks. The table drives naming, parsing and listing, and the adapter reads
 * and writes an enum variable through that same table.
 */
#include <gtest/gtest.h>

#include "platform/core/enum_names.h"
#include "platform/core/trim.h"

namespace tw::test {
namespace {

// Gaps in the values and a table order unlike the declaration's, so neither index nor order can stand in for the table.
enum class Tide { Low = 3, High = 7, Slack = 9 };
inline constexpr auto kTideNames = enumNames<Tide>({{Tide::High, "high"}, {Tide::Low, "low"}});

TEST(EnumNames, NameParseListAndFields) {
  EXPECT_EQ(kTideNames.name(Tide::Low), "low");
  EXPECT_EQ(kTideNames.name(Tide::Slack), "") << "an unlisted value has no name";
  EXPECT_EQ(kTideNames.parse("high"), Tide::High);
  // Parsing is exact: an empty text, another case, a trailing blank and a value left out of the
  // table are each refused.
  for (const char* bad : {"", "High", "low ", "slack"}) EXPECT_FALSE(kTideNames.parse(bad)) << bad;
  // The list follows the table, so High (7) comes before Low (3).
  EXPECT_EQ(kTideNames.list(), "high, low");
  static_assert(kTideNames.parse("low") == Tide::Low, "usable at compile time");

  using Field = NamedEnumField<Tide, kTideNames>;
  Tide t = Tide::High;
  EXPECT_TRUE(Field::write(t, "low"));
  EXPECT_EQ(Field::read(t).str(), "low");
  EXPECT_FALSE(Field::write(t, "ebb"));
  EXPECT_EQ(t, Tide::Low) << "refused text leaves the field alone";
}

TEST(Trim, DropsOuterBlanksOnly) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"", ""}, {" \t\r\n", ""}, {"a", "a"}, {"  run  seed\t", "run  seed"}, {"\tx\r\n", "x"}};
  for (const auto& c : cases) EXPECT_EQ(trim(c.in), c.out) << '"' << c.in << '"';
}

}  // namespace
}  // namespace tw::test

/*
 * Checks values backed by the preference store: Init loads them or takes a default, writes them
 * back in a normal form and notifies subscribers. A table drives one parameterised test over int,
 * bool, string and list values, comparing the value, the stored form and the notification as text.
 * The remaining tests cover subscriber order and removal, a subscriber that throws, and list
 * edits, which reach the store, as against list assignment, which does not.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "framework/BoolAttrValue.h"
#include "framework/IntAttrValue.h"
#include "framework/IntListAttrValue.h"
#include "framework/StringAttrValue.h"

namespace {

enum class Kind { Int, Bool, String, List };

// No row sets both stored fields. When neither is set the key is absent and Init falls back to
// defaultText.
struct StoredFormCase {
  const char* name;
  Kind kind;
  std::optional<int> storedInt;          // set with SetInt before Init
  std::optional<std::string> storedText; // set with SetString before Init
  std::string defaultText;               // the default, as text ("5", "true", "a|b")
  std::string expectedValue;             // the value after Init, as text
  std::string expectedStored;            // what the store holds after Init, as text
};
// Test names carry the case's name; without this gtest prints the struct's bytes.
[[maybe_unused]] void PrintTo(const StoredFormCase& c, std::ostream* os) { *os << c.name; }

// Builds the value for a case, runs Init and reports (value, stored form, notifications).
struct Outcome {
  std::string value;
  std::string stored;
  int notifications = 0;
  std::string notified;
};

// The store is seeded before Init reads it, and the subscriber is added before Init so that its
// notification is counted. Results become text so that one test body can compare every kind.
Outcome RunInit(const StoredFormCase& c) {
  const std::string key = "Key";
  if (c.storedInt) PrefStore::SetInt(key, *c.storedInt);
  if (c.storedText) PrefStore::SetString(key, *c.storedText);
  Outcome o;
  switch (c.kind) {
    case Kind::Int: {
      IntAttrValue v(key, std::stoi(c.defaultText));
      v.onChanged.Add([&](int x) { o.notifications++; o.notified = std::to_string(x); });
      v.Init();
      o.value = std::to_string(v.Value());
      // The fallback -999 is expected by no row, so an Init that failed to write back would show
      // up here.
      o.stored = std::to_string(PrefStore::GetInt(key, -999));
      break;
    }
    case Kind::Bool: {
      BoolAttrValue v(key, c.defaultText == "true");
      v.onChanged.Add([&](bool x) { o.notifications++; o.notified = x ? "true" : "false"; });
      v.Init();
      o.value = v.Value() ? "true" : "false";
      // A bool is kept as an integer, and writing it back normalises it: a stored 5 reads as true
      // and is stored again as 1.
      o.stored = std::to_string(PrefStore::GetInt(key, -999));
      break;
    }
    case Kind::String: {
      StringAttrValue v(key, c.defaultText);
      v.onChanged.Add([&](const std::string& x) { o.notifications++; o.notified = x; });
      v.Init();
      o.value = v.Value();
      o.stored = PrefStore::GetString(key, "<absent>");
      break;
    }
    case Kind::List: {
      IntListAttrValue v(key, c.defaultText);
      v.onChanged.Add([&](std::vector<int>& x) { o.notifications++; o.notified = IntListAttrValue::ToText(x); });
      v.Init();
      o.value = IntListAttrValue::ToText(v.Value());
      o.stored = PrefStore::GetString(key, "<absent>");
      break;
    }
  }
  return o;
}

class AttrValueStoredForm : public EngineFixture, public ::testing::WithParamInterface<StoredFormCase> {};

TEST_P(AttrValueStoredForm, InitReadsWritesBackAndNotifiesOnce) {
  const StoredFormCase& c = GetParam();
  Outcome o = RunInit(c);
  EXPECT_EQ(o.value, c.expectedValue);
  EXPECT_EQ(o.stored, c.expectedStored);
  EXPECT_EQ(o.notifications, 1);
  EXPECT_EQ(o.notified, c.expectedValue);
}

// For example, "3||5| x |7" drops the empty piece and turns the non-number into 0, giving 3|5|0|7.
// The number 2147483648 is one past the largest 32-bit int and becomes 0, while -2147483648 still
// fits and is kept.
const StoredFormCase kStoredForms[] = {
    {"IntAbsentTakesDefault", Kind::Int, {}, {}, "0", "0", "0"},
    {"IntStored", Kind::Int, 42, {}, "0", "42", "42"},
    {"IntStoredAsTextReadsTheNumber", Kind::Int, {}, " +42", "7", "42", "42"},
    {"IntStoredAsOtherTextTakesDefault", Kind::Int, {}, "lots", "7", "7", "7"},
    {"BoolNonZeroIsTrueAndStoredAsOne", Kind::Bool, 5, {}, "false", "true", "1"},
    {"BoolZeroIsFalse", Kind::Bool, 0, {}, "true", "false", "0"},
    {"BoolAbsentDefaultTrueStoredAsOne", Kind::Bool, {}, {}, "true", "true", "1"},
    {"StringAbsentTakesDefault", Kind::String, {}, {}, "player", "player", "player"},
    {"StringStored", Kind::String, {}, "小明", "player", "小明", "小明"},
    {"ListSkipsEmptyPiecesAndZeroesJunk", Kind::List, {}, "3||5| x |7", "9", "3|5|0|7", "3|5|0|7"},
    {"ListTrimsWhiteSpace", Kind::List, {}, " 4 ", "", "4", "4"},
    {"ListEmptyTextStaysEmpty", Kind::List, {}, "", "1|2", "", ""},
    {"ListBeyond32BitsIsZero", Kind::List, {}, "99999999999", "", "0", "0"},
    {"ListSignsAndLimits", Kind::List, {}, "-2147483648|+7|2147483648", "", "-2147483648|7|0", "-2147483648|7|0"},
    {"ListAbsentTakesDefault", Kind::List, {}, {}, "1| 2|", "1|2", "1|2"},
};
// The row's name becomes the test's suffix, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, AttrValueStoredForm, ::testing::ValuesIn(kStoredForms),
                         [](const auto& param) { return std::string(param.param.name); });

class IntAttrValueTest : public EngineFixture {};

TEST_F(IntAttrValueTest, SubscribersRunInOrderAndRemoveTakesTheLatestEqualOne) {
  IntAttrValue v("Coins", 0);
  std::vector<std::string> calls;
  struct Listener {
    std::vector<std::string>* calls;
    std::string tag;
    void On(int x) { calls->push_back(tag + std::to_string(x)); }
  } a{&calls, "a"}, b{&calls, "b"};
  v.onChanged.Add(Delegate<int>(&a, &Listener::On));
  v.onChanged.Add(Delegate<int>(&b, &Listener::On));
  v.onChanged.Add(Delegate<int>(&a, &Listener::On));
  v.SetValue(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a1"}));

  calls.clear();
  // A newly built delegate matches by object and method. Had the first "a" been removed instead,
  // the next calls would come as b2, a2.
  v.onChanged.Remove(Delegate<int>(&a, &Listener::On));  // the second "a" goes, the first stays
  v.SetValue(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a2", "b2"}));

  // Writing the same value writes and notifies again.
  calls.clear();
  // Changes the store behind the value's back. The value already holds 2, so finding 2 in the
  // store again proves that SetValue does not skip an equal write.
  PrefStore::SetInt("Coins", 99);
  v.SetValue(2);
  EXPECT_EQ(PrefStore::GetInt("Coins"), 2);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(IntAttrValueTest, AFailingSubscriberStopsTheRestAfterTheWrite) {
  IntAttrValue v("Coins", 0);
  bool later = false;
  v.onChanged.Add([](int) { throw std::runtime_error("boom"); });
  v.onChanged.Add([&](int) { later = true; });
  // The exception leaves SetValue, but the store already holds 5 because the write comes before
  // the notifications.
  EXPECT_THROW(v.SetValue(5), std::runtime_error);
  EXPECT_EQ(PrefStore::GetInt("Coins"), 5);
  EXPECT_FALSE(later);
}

class IntListAttrValueTest : public EngineFixture {};

TEST_F(IntListAttrValueTest, EditsWriteThroughButAssignmentOnlyNotifies) {
  IntListAttrValue list("UnlockedSkin", "1|2");
  int notified = 0;
  list.onChanged.Add([&](std::vector<int>&) { notified++; });
  list.Init();

  // Duplicates are allowed, and Remove takes out just one of the two equal entries.
  list.Add(2);
  EXPECT_EQ(PrefStore::GetString("UnlockedSkin"), "1|2|2");
  list.Remove(2);
  EXPECT_EQ(PrefStore::GetString("UnlockedSkin"), "1|2");
  notified = 0;
  // Planted so that a rewrite by the Remove below can be seen even though the list does not
  // change.
  PrefStore::SetString("UnlockedSkin", "marker");
  list.Remove(9);  // nothing removed, still written and notified
  EXPECT_EQ(PrefStore::GetString("UnlockedSkin"), "1|2");
  EXPECT_EQ(notified, 1);

  list.SetValue({7, 8});
  EXPECT_EQ(notified, 2);
  EXPECT_EQ(PrefStore::GetString("UnlockedSkin"), "1|2");  // the store catches up at the next edit
  // An edit writes the whole held list rather than adding to the stored text, so the assigned 7
  // and 8 arrive together with the 9.
  list.Add(9);
  EXPECT_EQ(PrefStore::GetString("UnlockedSkin"), "7|8|9");
  list.Clear();
  EXPECT_EQ(PrefStore::GetString("UnlockedSkin"), "");
}

}  // namespace

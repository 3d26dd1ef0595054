/*
 * Holds a list of integers stored as one text with "|" between the numbers. Init parses that text,
 * and Add, Remove and Clear change the list and pass through Save, which writes the text before it
 * notifies.
 */
#include "framework/IntListAttrValue.h"

#include <algorithm>
#include <string_view>

#include "platform/NumberText.h"
#include "platform/Log.h"
#include "platform/PrefStore.h"
#include "platform/Quote.h"

IntListAttrValue::IntListAttrValue(std::string name, std::string defaultValue)
    : Name(std::move(name)), Default(std::move(defaultValue)) {}

void IntListAttrValue::Init() {
  m_value = std::vector<int>();
  const std::string text = PrefStore::GetString(Name, Default);
  std::string_view rest = text;
  bool junk = false;
  for (;;) {
    size_t bar = rest.find('|');
    std::string_view piece = rest.substr(0, bar);
    // Blank pieces are skipped while unreadable ones become 0, so "3||x|7" loads as 3, 0, 7 and
    // sets junk.
    if (!NumberText::IsBlank(piece)) {
      int v = 0;
      bool ok = NumberText::TryParseInt32(piece, v);
      junk |= !ok;
      m_value.push_back(ok ? v : 0);
    }
    if (bar == std::string_view::npos) break;
    rest.remove_prefix(bar + 1);
  }
  // The normalised text replaces the stored one; the old one is kept aside in the store (and quoted in
  // the log).
  if (junk) {
    Log::Warning(Name + ": the stored list '" + Quote::Text(text, 200) + "' has pieces that are no 32-bit number; they read as 0");
    // Must come before Save, which overwrites the text under this key.
    PrefStore::KeepAside(Name);
  }
  Save();
}

// Unlike Add, this changes only the list in memory and notifies; the store keeps its old text
// until a later Save.
void IntListAttrValue::SetValue(std::vector<int> v) {
  m_value = std::move(v);
  onChanged.Invoke(m_value);
}

void IntListAttrValue::Add(int v) {
  m_value.push_back(v);
  Save();
}

void IntListAttrValue::Remove(int v) {
  auto it = std::find(m_value.begin(), m_value.end(), v);
  // Takes out the first equal number only; the save and the notification follow even when none was
  // found.
  if (it != m_value.end()) m_value.erase(it);
  Save();
}

void IntListAttrValue::Clear() {
  m_value.clear();
  Save();
}

void IntListAttrValue::Save() {
  PrefStore::SetString(Name, ToText(m_value));
  onChanged.Invoke(m_value);
}

void IntListAttrValue::Refresh() { onChanged.Invoke(m_value); }

bool IntListAttrValue::Contains(int v) const { return std::find(m_value.begin(), m_value.end(), v) != m_value.end(); }

std::string IntListAttrValue::ToText(const std::vector<int>& list) {
  std::string text;
  for (int v : list) {
    text += std::to_string(v);
    text += '|';
  }
  // Drops the bar after the last number; an empty list has none to drop.
  if (!text.empty()) text.pop_back();
  return text;
}

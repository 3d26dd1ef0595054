// A list of integers kept in the preference store as one text, the elements joined by "|" ("3|12|-1";
// the empty list is the empty text).
//
// Add, Remove, Clear and Save write through; assigning the whole list with SetValue only notifies, and
// the store catches up at the next Add, Remove, Clear or Save.
#pragma once
#include <string>
#include <vector>

#include "framework/Event.h"

class IntListAttrValue {
 public:
  // The default is a text in the stored form.
  IntListAttrValue(std::string name, std::string defaultValue);

  // Reads the stored text (or Default) into a new list: empty and blank pieces are skipped, a piece that
  // is not a 32-bit integer becomes 0. Then writes the normalised text back and notifies.
  void Init();
  // The live list (not a copy).
  std::vector<int>& Value() { return m_value; }
  const std::vector<int>& Value() const { return m_value; }
  void SetValue(std::vector<int> v);
  void Add(int v);
  // Takes out the first element equal to v, if any; writes and notifies either way.
  void Remove(int v);
  void Clear();
  void Save();
  void Refresh();
  bool Contains(int v) const;

  // The stored form of a list.
  static std::string ToText(const std::vector<int>& list);

 private:
  std::vector<int> m_value;

 public:
  Event<std::vector<int>&> onChanged;
  const std::string Name;
  const std::string Default;
};

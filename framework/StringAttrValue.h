// A text kept in the preference store under one key, written through on every change.
#pragma once
#include <string>

#include "framework/Event.h"

class StringAttrValue {
 public:
  StringAttrValue(std::string name, std::string defaultValue);

  void Init();
  const std::string& Value() const { return m_value; }
  // Writes through and notifies, also when the value does not change.
  void SetValue(const std::string& v);
  void Refresh();

 private:
  std::string m_value;

 public:
  Event<const std::string&> onChanged;
  const std::string Name;
  const std::string Default;
};

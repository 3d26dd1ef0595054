/*
 * Init loads the stored text or the default and passes it through SetValue, so even an untouched
 * default is written to the store and announced.
 */
#include "framework/StringAttrValue.h"

#include "platform/PrefStore.h"

StringAttrValue::StringAttrValue(std::string name, std::string defaultValue)
    : Name(std::move(name)), Default(std::move(defaultValue)) {}

void StringAttrValue::Init() {
  m_value = PrefStore::GetString(Name, Default);
  SetValue(std::string(m_value));
}

void StringAttrValue::SetValue(const std::string& v) {
  m_value = v;
  PrefStore::SetString(Name, m_value);
  onChanged.Invoke(m_value);
}

void StringAttrValue::Refresh() { onChanged.Invoke(m_value); }

/*
 * Keeps a switch in step with the preference store; SetValue stores before it notifies, so a
 * subscriber reading the store finds the new value.
 */
#include "framework/BoolAttrValue.h"

#include "platform/PrefStore.h"

BoolAttrValue::BoolAttrValue(std::string name, bool defaultValue) : Name(std::move(name)), Default(defaultValue) {}

void BoolAttrValue::Init() {
  m_value = PrefStore::GetInt(Name, Default ? 1 : 0) != 0;
  SetValue(m_value);
}

void BoolAttrValue::SetValue(bool v) {
  m_value = v;
  PrefStore::SetInt(Name, m_value ? 1 : 0);
  onChanged.Invoke(m_value);
}

void BoolAttrValue::Refresh() { onChanged.Invoke(m_value); }

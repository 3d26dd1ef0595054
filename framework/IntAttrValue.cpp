/*
 * Keeps an integer in step with the preference store, which is written before subscribers run, so
 * they find the new value there too.
 */
#include "framework/IntAttrValue.h"

#include "platform/PrefStore.h"

IntAttrValue::IntAttrValue(std::string name, int defaultValue) : Name(std::move(name)), Default(defaultValue) {}

void IntAttrValue::Init() {
  m_value = PrefStore::GetInt(Name, Default);
  SetValue(m_value);
}

void IntAttrValue::SetValue(int v) {
  m_value = v;
  PrefStore::SetInt(Name, m_value);
  onChanged.Invoke(m_value);
}

void IntAttrValue::Refresh() { onChanged.Invoke(m_value); }

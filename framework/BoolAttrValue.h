// A switch kept in the preference store as the integer 1 or 0 under one key, written through on every
// change. Any non-zero stored integer reads as on.
#pragma once
#include <string>

#include "framework/Event.h"

class BoolAttrValue {
 public:
  BoolAttrValue(std::string name, bool defaultValue);

  // Loads the stored value (or Default), writes it back as 1 or 0 and notifies.
  void Init();
  bool Value() const { return m_value; }
  // Writes through and notifies, also when the value does not change.
  void SetValue(bool v);
  void Refresh();

 private:
  bool m_value = false;

 public:
  Event<bool> onChanged;
  const std::string Name;
  const bool Default;
};

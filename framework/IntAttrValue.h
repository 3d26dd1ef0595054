// An integer kept in the preference store under one key, written through on every change.
#pragma once
#include <string>

#include "framework/Event.h"

class IntAttrValue {
 public:
  IntAttrValue(std::string name, int defaultValue);

  // Loads the stored value (or Default), writes it back and notifies; a later call reloads the same way.
  void Init();
  int Value() const { return m_value; }
  // Writes through and notifies, also when the value does not change.
  void SetValue(int v);
  // Notifies with the current value; writes nothing.
  void Refresh();

 private:
  int m_value = 0;

 public:
  Event<int> onChanged;
  const std::string Name;
  const int Default;
};

// The stored form of an integer list ("3|12|-1"), as IntListAttrValue reads it from the store: any text
// gives a list, and the normalised text it writes back reads as the same list.
#include "FuzzInput.h"
#include "framework/IntListAttrValue.h"
#include "platform/PrefStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (fuzz::QuietLog(), PrefStore::OpenInMemory(), true);
  (void)ready;
  fuzz::QuietLog();
  PrefStore::SetString("FuzzList", fuzz::Text(data, size));
  IntListAttrValue list("FuzzList", "");
  list.Init();
  const std::string stored = PrefStore::GetString("FuzzList");
  if (stored != IntListAttrValue::ToText(list.Value())) fuzz::Broken();
  IntListAttrValue again("FuzzList", "");
  again.Init();
  if (again.Value() != list.Value()) fuzz::Broken();
  return 0;
}

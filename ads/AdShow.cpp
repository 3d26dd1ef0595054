/*
 * Labels an attempt for logs; without an adapter it reads "None_0".
 */
#include "ads/AdShow.h"

#include "ads/AdBase.h"

std::string AdShow::ToString() const {
  const char* name = AdBase ? EnumName(AdBase->Advertiser()) : "None";
  return std::string(name) + "_" + std::to_string(IdIdx);
}

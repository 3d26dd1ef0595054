/*
 * Reads a level reference asset and refuses it unless it names a template.
 */
#include "data/LevelRef.h"

#include "platform/Resources.h"

LevelRef LevelRef::Load(const std::string& resourcePath) {
  nlohmann::json doc = Resources::LoadJson(resourcePath);
  std::string source = Resources::NameOf(resourcePath);
  // A document that is not an object takes the end iterator, so the check below rejects it.
  auto it = doc.is_object() ? doc.find("Level") : doc.end();
  if (!doc.is_object() || it == doc.end() || !it->is_string() || it->get<std::string>().empty())
    throw ResourceLoadError(ResourceError{source + ": \"Level\" must name the level template"});
  LevelRef ref;
  ref.Level = it->get<std::string>();
  return ref;
}

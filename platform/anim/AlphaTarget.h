// The opacity of a whole subtree (an interface group); fades prefer it over a colour's alpha.
#pragma once

class IAlphaTarget {
 public:
  virtual ~IAlphaTarget() = default;
  virtual float GetAlpha() const = 0;
  virtual void SetAlpha(float a) = 0;
};

// A tracker the tracker host starts.
#pragma once

class IAnalysis {
 public:
  virtual ~IAnalysis() = default;
  virtual void Init() = 0;
};

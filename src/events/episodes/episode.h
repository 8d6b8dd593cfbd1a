#pragma once

namespace zub::events {

/// A stay in one state: from `ts` until `tf`, when it ends with a move to `des` or is censored.
struct Episode {
  int sn = 1;     ///< spell number: which of an individual's episodes this is, from 1
  int org = 0;    ///< origin state
  int des = 0;    ///< destination state; the origin again when censored
  double ts = 0;  ///< starting time, never negative
  double tf = 0;  ///< ending time, later than `ts`

  bool censored() const { return des == org; }
  double duration() const { return tf - ts; }
};

}  // namespace zub::events

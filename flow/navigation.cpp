/*
 * Holds the one shared record of hand-offs, built on first use.
 */
#include "flow/navigation.h"

namespace quorvane {

Navigation& navigation() {
  static Navigation hops;
  return hops;
}

}  // namespace quorvane

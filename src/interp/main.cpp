#include "interp/banner.h"

int main() {
  zub::prn_head();
  zub::prn_end();
}

#include "kebplot_kit.hpp"

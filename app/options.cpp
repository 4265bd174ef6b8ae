#include "app/options.h"

Options options;

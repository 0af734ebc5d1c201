#include "app/scenario_runner.h"

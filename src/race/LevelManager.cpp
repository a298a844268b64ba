#include "race/LevelManager.h"

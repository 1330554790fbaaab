#pragma once
// The app launched headless on the built resources, for the settings and
// information screens pushed onto its navigation stack.
#include "tests/app/ScreenFixture.h"

using MenuFixture = ScreenFixture;

#include <gtest/gtest.h>

#include "clubui_fixture.h"

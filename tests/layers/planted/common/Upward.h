#pragma once

#include "ui/main/Window.h"

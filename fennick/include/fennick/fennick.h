// The render engine library.
#pragma once
#include "fennick/backup.h"
#include "fennick/blocks.h"
#include "fennick/d3d.h"
#include "fennick/device.h"
#include "fennick/direct3d.h"
#include "fennick/material.h"
#include "fennick/materials.h"
#include "fennick/textureset.h"

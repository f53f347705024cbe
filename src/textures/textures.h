// Everything of the texture and image subsystem in one include.
#pragma once

#include "textures/tex_any.h"
#include "textures/tex_bind.h"
#include "textures/tex_bmp.h"
#include "textures/tex_dds.h"
#include "textures/tex_dxt.h"
#include "textures/tex_image.h"
#include "textures/tex_obj.h"
#include "textures/tex_png.h"
#include "textures/tex_rle.h"
#include "textures/tman.h"

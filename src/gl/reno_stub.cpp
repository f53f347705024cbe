// Least body of the rendering options until the rendering layer lands: the record itself.
#include "gl/reno.h"

reno_class reno;

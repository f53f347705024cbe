// A test shader: flat colour from a uniform, scaled per vertex by an attribute, through an
// included helper. One file serves both stages. Written for GLSL 1.10.
#include "test_common.glsl"

varying float v_weight;

#if VSHADER
attribute float a_weight;
void main()
{
	gl_Position = ftransform();
	v_weight = a_weight;
}
#endif

#if FSHADER
uniform vec4 u_color;
void main()
{
#if LIN && !APL && !IBM
	gl_FragColor = test_scale(u_color, v_weight);
#else
	gl_FragColor = vec4(1.0, 0.0, 1.0, 1.0);
#endif
}
#endif

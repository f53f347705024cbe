// Shared by the test shaders: the colour scale applied to every fragment.
vec4 test_scale(vec4 c, float k)
{
	return vec4(c.rgb * k, c.a);
}

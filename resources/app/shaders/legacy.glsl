// The legacy shader: draws what the fixed-function pipeline would for the render state the
// program asked for (fog, 0 to 2 texture units, lighting), so that code which switches to it
// looks the same with or without GLSL. One file serves both stages (VSHADER / FSHADER).
//
// Defines: FOG (0/1), NUM_TU (0..2), GAMMA (0/1: drawing into a float target or G-buffer, where
// colours are kept linear), LIT (0/1: light 0 with the current colour as the material).
// Uniforms: u_tex0 and u_tex1 (samplers of units 0 and 1), u_gamma (display gamma, 1 / gamma).
// Written for GLSL 1.10.

varying vec4 v_color;

#if VSHADER
void main()
{
	gl_Position = ftransform();
#if LIT
	vec4 eye = gl_ModelViewMatrix * gl_Vertex;
	vec3 n = normalize(gl_NormalMatrix * gl_Normal);
	vec4 lp = gl_LightSource[0].position;
	vec3 l = lp.w == 0.0 ? normalize(lp.xyz) : normalize(lp.xyz - eye.xyz);
	float d = max(dot(n, l), 0.0);
	vec4 light = gl_LightModel.ambient + gl_LightSource[0].ambient + d * gl_LightSource[0].diffuse;
	v_color = vec4(gl_Color.rgb * clamp(light.rgb, 0.0, 1.0), gl_Color.a);
#else
	v_color = gl_Color;
#endif
#if NUM_TU > 0
	gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;
#endif
#if NUM_TU > 1
	gl_TexCoord[1] = gl_TextureMatrix[1] * gl_MultiTexCoord1;
#endif
#if FOG
	gl_FogFragCoord = abs((gl_ModelViewMatrix * gl_Vertex).z);
#endif
}
#endif

#if FSHADER
uniform sampler2D u_tex0;
uniform sampler2D u_tex1;
uniform vec2 u_gamma;

void main()
{
	vec4 c = v_color;
#if NUM_TU > 0
	c *= texture2D(u_tex0, gl_TexCoord[0].st);
#endif
#if NUM_TU > 1
	c *= texture2D(u_tex1, gl_TexCoord[1].st);
#endif
#if FOG
	// Linear fog from the fixed-function fog parameters.
	float f = clamp((gl_Fog.end - gl_FogFragCoord) * gl_Fog.scale, 0.0, 1.0);
	c.rgb = mix(gl_Fog.color.rgb, c.rgb, f);
#endif
#if GAMMA
	c.rgb = pow(c.rgb, vec3(u_gamma.x));
#endif
	gl_FragColor = c;
}
#endif

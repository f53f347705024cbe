// 4-by-4 transformation matrices in OpenGL's layout: 16 values, column-major, element (row r,
// column c) at index 4c + r, the translation at 12..14. Vectors are columns (M·v); "apply"
// post-multiplies (M <- M·T, as glTranslatef/glRotatef). Angles are in degrees.
// The pure functions may run on any thread and allocate nothing; the three that read GL state
// run on the thread that owns the context.
#pragma once

void setIdentityMatrixf(float m[16]);
void setIdentityMatrixd(double m[16]);

// Inverse by Gauss-Jordan elimination with partial pivoting; out may be in. False for a
// singular matrix (an exact zero pivot), out untouched.
bool invertMatrixf(float out[16], const float in[16]);
bool invertMatrixd(double out[16], const double in[16]);

// The glFrustum, gluPerspective and glOrtho matrices.
void buildFrustumMatrixf(float m[16], float l, float r, float b, float t, float n, float f);
void buildFrustumMatrixd(double m[16], double l, double r, double b, double t, double n,
                         double f);
void buildPerspectiveMatrixd(double m[16], double fovy, double aspect, double n, double f);
void buildPerspectiveMatrixd(float m[16], float fovy, float aspect, float n, float f);
void buildOrthoMatrixf(float m[16], float l, float r, float b, float t, float n, float f);
void buildOrthoMatrixd(double m[16], double l, double r, double b, double t, double n,
                       double f);

// The view matrix of an eye looking at a centre with an up direction (gluLookAt).
void buildLookAtMatrixf(float m[16], float ex, float ey, float ez, float cx, float cy, float cz,
                        float ux, float uy, float uz);
void buildLookAtMatrixd(double m[16], double ex, double ey, double ez, double cx, double cy,
                        double cz, double ux, double uy, double uz);

void applyTranslationf(float m[16], float x, float y, float z);
void applyTranslationd(double m[16], double x, double y, double z);

// The glRotatef matrix: counter-clockwise about the axis when it points at the viewer.
void buildRotationf(float m[16], float deg, float x, float y, float z);
void buildRotationd(double m[16], double deg, double x, double y, double z);
void applyRotationf(float m[16], float deg, float x, float y, float z);
void applyRotationd(double m[16], double deg, double x, double y, double z);

// Pitch and roll (degrees) that tilt a body with the given heading onto a surface with the
// given normal.
void correct_euler(float heading, float& pitch, float& roll, const float normal[3]);

// The plane projective map that sends the rectangle's corners (x1,y1), (x1,y2), (x2,y2),
// (x2,y1) to the points p[0..1], p[2..3], p[4..5], p[6..7]; the identity for a degenerate
// rectangle or a singular system.
void make_affine_matrix(const float p[8], float x1, float y1, float x2, float y2, double m[16]);

// The far-plane corners of the current GL projection, in eye coordinates.
void OGL_get_frustum_corners(float bl[3], float br[3], float tl[3], float tr[3]);

// gluProject / gluUnProject in float arithmetic; 1 on success, 0 (outputs untouched) when a
// homogeneous w is exactly 0 or the combined matrix is singular.
int gluProjectf(float ox, float oy, float oz, const float model[16], const float proj[16],
                const int viewport[4], float* wx, float* wy, float* wz);
int gluUnProjectf(float wx, float wy, float wz, const float model[16], const float proj[16],
                  const int viewport[4], float* ox, float* oy, float* oz);

// Oblique near-plane clipping: bends the current GL projection so that its near plane is the
// given plane (object space of the current model-view). Leaves model-view mode current.
void OGL_modify_projection_matrix(const float plane[4]);

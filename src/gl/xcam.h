// The camera: a projection and a model-view matrix with values derived from them. The one
// global camera `xcam` is set up by OGL_viewport (orthographic for the 2-D interface).
// Main thread; the billboard operations and mtr_to_pix without a viewport read GL state.
#pragma once

class xcam_class {
 public:
  unsigned char is_ortho;    // 1 orthographic, 0 perspective frustum
  float near_z;              // eye-space z of the near plane (-near)
  float far_z;               // eye-space z of the far plane (-far)
  float fake_far_z;          // eye-space z of the movable fake far plane
  float top_plane[3];        // inward unit normals of the side planes through the eye
  float left_plane[3];
  float right_plane[3];
  float bottom_plane[3];
  float ortho_top, ortho_left, ortho_right, ortho_bottom;
  unsigned char modelview_stale;  // 1: read modelview back from GL before using it
  float projection[16];
  float modelview[16];

  xcam_class();                       // identity matrices, orthographic, stale model-view
  explicit xcam_class(const xcam_class* other);  // a copy of *other; unset when null
  xcam_class(const xcam_class&) = default;
  xcam_class& operator=(const xcam_class&) = default;

  void SetupOrtho(float left, float right, float bottom, float top, float near_d, float far_d);
  void SetupFrustum(float left, float right, float bottom, float top, float near_d, float far_d);
  void SetupPerspective(float fovy, float aspect, float near_d, float far_d);
  xcam_class& SetFakeFarClippingPlane(float d);
  void ResetFakeFarClippingPlane();
  void LookAtPtFromPt(float ex, float ey, float ez, float cx, float cy, float cz, float ux,
                      float uy, float uz);
  void LookAtPtFromDir(float x, float y, float z, float heading, float pitch, float dist);
  void Identity();
  void Translate(float x, float y, float z);
  void Rotate(float deg, float x, float y, float z);
  void CalcBillboardCamera(float right[3], float up[3]);
  void CalcBillboardGround(float right[3], float up[3]);
  // False for an orthographic camera (nothing written); either output may be null.
  bool GetFOVHalfCosines(float* horizontal, float* vertical) const;
  xcam_class& LookAtCamera(const xcam_class& view, const float light_dir[3], float dist,
                           float f0, float f1);
  bool GetFrustumBounds(float dist, float lo, float hi, float box_min[3], float box_max[3]) const;
  void mtr_to_pix(const float world[3], float out[2], const float* viewport);
};
extern xcam_class xcam;

extern float gKillCull;        // "perf/kill_cull"
extern float gKillClip;        // "perf/kill_clip"
extern float gExtraNearConst;  // "shadow/csm/pad_near_const"
extern float gExtraNearRatio;  // "shadow/csm/pad_near_ratio"

// Extends the box by the part of the segment p-q that lies between heights a and b.
void accum_segment(float a, float b, const float p[3], const float q[3], float box_min[3],
                   float box_max[3]);

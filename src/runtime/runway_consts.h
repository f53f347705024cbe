// Runway and cloud constants shared with the simulator; nothing in the updater reads them.
#pragma once

namespace {
// In a header's unnamed namespace, each file that includes it gets its own copy; mask_needed[n]
// has the low n bits set.
const int mask_needed[5] = {0, 1, 3, 7, 15};
// Several offsets share a value (19, 22 and 23 each appear twice) and are used with the masks
// below.
const int rwy_shoulder_offset = 4, gls_slope_offset = 3, roughness_offset = 7, lgt_app_offset = 15,
          lgt_edge_offset = 19, rwy_markings_offset = 19, rcls_offset = 21, dis_remaining_offset = 22,
          tdzl_offset = 22, end_sign_offset = 23, reil_offset = 23, sealane_offset = 24,
          helipad_offset = 25, per_side_flags_count = 25, common_flags_count = 26;
const int rwy_shoulder_mask = mask_needed[3], lgt_gls_mask = mask_needed[3],
          rwy_markings_mask = mask_needed[3];
const int rwy_surface_mask = mask_needed[4], lgt_app_mask = mask_needed[4];
const int lgt_edge_mask = mask_needed[2], reil_mask = mask_needed[2];
// Fixed values used as given; nothing in this file derives them.
const float f1 = 0.14660767f, f2 = 0.18849556f, f3 = 0.07330383f, f4 = 0.09424778f,
            f5 = 0.13613568f, f6 = 0.06283186f, f7 = 0.0837758f, f8 = 0.12566371f, f9 = 0.07330383f;
const float hi_ele_cld_mtr = 15240.0f;
const float layer_sep_mtrs = 609.6f;
}  // namespace

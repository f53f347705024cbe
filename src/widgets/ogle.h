// The text-editing engine. It lays out and edits a UTF-8 text that it does not own: it keeps
// the byte offset at which each line starts (hard line ends and word wrap), the selection with
// its active end, and the column remembered by Up and Down. Text, geometry, measuring, drawing,
// scrolling and character stepping come from the host through 16 callbacks. Offsets are bytes.
// Every edit repaginates the whole text: meant for short texts such as one-line fields.
// A record belongs to one thread (here the main thread).
#pragma once

#include <vector>

struct OGLE_Rec;

// Rectangles are {left, bottom, right, top}, y upwards.
struct OGLE_Callbacks {
  void (*GetVisibleBounds)(OGLE_Rec*, float bounds[4]);
  void (*GetLogicalBounds)(OGLE_Rec*, float bounds[4]);
  void (*SetLogicalHeight)(OGLE_Rec*, float height);
  void (*ScrollTo)(OGLE_Rec*, float offsets[2]);
  void (*GetText)(OGLE_Rec*, const char** begin, const char** end);
  void (*ReplaceText)(OGLE_Rec*, int a, int b, const char* p, const char* q);
  float (*GetLineHeight)(OGLE_Rec*);
  float (*MeasureString)(OGLE_Rec*, const char* a, const char* b);
  int (*FitStringFwd)(OGLE_Rec*, const char* a, const char* b, float width);
  int (*FitStringRev)(OGLE_Rec*, const char* a, const char* b, float width);
  void (*DrawString)(OGLE_Rec*, const char* a, const char* b, float x, float y);
  void (*DrawSelection)(OGLE_Rec*, float rect[4]);
  const char* (*WordBreak)(OGLE_Rec*, const char* p, const char* end);
  const char* (*MBCS_Next)(OGLE_Rec*, const char* p);
  int (*MBCS_NextPos)(OGLE_Rec*, int offset);
  int (*MBCS_PrevPos)(OGLE_Rec*, int offset);
};

struct OGLE_Rec {
  OGLE_Callbacks cb;
  void* ref;
  std::vector<int> line_starts;
  int sel_start;
  int sel_end;
  int active;    // 1: the selection end moves; 0: the start moves
  float column;  // remembered x for Up and Down; -1 unset
};

OGLE_Rec* OGLE_Create(const OGLE_Callbacks* callbacks, void* ref);
void OGLE_Destroy(OGLE_Rec* r);
void* OGLE_GetRef(OGLE_Rec* r);
void OGLE_GetSelection(OGLE_Rec* r, int* start, int* end);
// Stores the selection, then orders and clamps it to the text.
void OGLE_SetSelection(OGLE_Rec* r, int start, int end);
// Recomputes every line start; call after changing the text or the wrap width directly.
void OGLE_Repaginate(OGLE_Rec* r);
// Replaces bytes [a, b) with [p, q), moving the selection with the text, then repaginates.
void OGLE_ReplaceText(OGLE_Rec* r, int a, int b, const char* p, const char* q);
// Draws the visible lines, the selection and (caret non-zero) the caret.
void OGLE_Draw(OGLE_Rec* r, int caret);
// Puts the caret at the point, or with extend moves one end of the selection there.
void OGLE_Click(OGLE_Rec* r, float x, float y, int extend);
// Moves the active end to the point.
void OGLE_Drag(OGLE_Rec* r, float x, float y);
// One key byte: 8 Backspace, 28..31 Left/Right/Up/Down, any other byte is typed.
void OGLE_Key(OGLE_Rec* r, char key, int shift);
// One character of 1 to 4 bytes.
void OGLE_Key_MBCS(OGLE_Rec* r, int length, char* bytes, int shift);
// Scrolls so that the active end is visible.
void OGLE_RevealSelection(OGLE_Rec* r);

// Internal steps, exposed for tests.
void OGLE_NormalizeSelectionInternal(OGLE_Rec* r);
int OGLE_CharPosToLine(OGLE_Rec* r, int offset);
int OGLE_CoordToCharPos(OGLE_Rec* r, float x, float y);
int OGLE_CharPosVerticalAdjust(OGLE_Rec* r, int offset, int delta, float* column);
void OGLE_RepaginateInternal(OGLE_Rec* r);

// The engine for hosts that prefer to subclass: the callbacks become virtual methods.
class OGLE {
 public:
  OGLE();
  virtual ~OGLE();
  OGLE(const OGLE&) = delete;
  OGLE& operator=(const OGLE&) = delete;

  virtual void GetVisibleBounds(float bounds[4]) = 0;
  virtual void GetLogicalBounds(float bounds[4]) = 0;
  virtual void SetLogicalHeight(float height) = 0;
  virtual void ScrollTo(float offsets[2]) = 0;
  virtual void GetText(const char** begin, const char** end) = 0;
  virtual void ReplaceText(int a, int b, const char* p, const char* q) = 0;
  virtual float GetLineHeight() = 0;
  virtual float MeasureString(const char* a, const char* b) = 0;
  virtual int FitStringFwd(const char* a, const char* b, float width) = 0;
  virtual int FitStringRev(const char* a, const char* b, float width) = 0;
  virtual void DrawString(const char* a, const char* b, float x, float y) = 0;
  virtual void DrawSelection(float rect[4]) = 0;
  virtual const char* WordBreak(const char* p, const char* end) = 0;
  virtual const char* MBCS_Next(const char* p) = 0;
  virtual int MBCS_NextPos(int offset) = 0;
  virtual int MBCS_PrevPos(int offset) = 0;

  void Draw(int caret);
  void Click(float x, float y, int extend);
  void Drag(float x, float y);
  void Key(char key, int shift);
  void Key_MBCS(int length, char* bytes, int shift);
  void Repaginate();
  void RevealSelection();
  void GetSelection(int* start, int* end);
  void SetSelection(int start, int end);
  void DoReplaceText(int a, int b, const char* p, const char* q);

 protected:
  OGLE_Rec* rec_;

 private:
  static void GetVisibleBoundsCB(OGLE_Rec*, float bounds[4]);
  static void GetLogicalBoundsCB(OGLE_Rec*, float bounds[4]);
  static void SetLogicalHeightCB(OGLE_Rec*, float height);
  static void ScrollToCB(OGLE_Rec*, float offsets[2]);
  static void GetTextCB(OGLE_Rec*, const char** begin, const char** end);
  static void ReplaceTextCB(OGLE_Rec*, int a, int b, const char* p, const char* q);
  static float GetLineHeightCB(OGLE_Rec*);
  static float MeasureStringCB(OGLE_Rec*, const char* a, const char* b);
  static int FitStringFwdCB(OGLE_Rec*, const char* a, const char* b, float width);
  static int FitStringRevCB(OGLE_Rec*, const char* a, const char* b, float width);
  static void DrawStringCB(OGLE_Rec*, const char* a, const char* b, float x, float y);
  static void DrawSelectionCB(OGLE_Rec*, float rect[4]);
  static const char* WordBreakCB(OGLE_Rec*, const char* p, const char* end);
  static const char* MBCS_NextCB(OGLE_Rec*, const char* p);
  static int MBCS_NextPosCB(OGLE_Rec*, int offset);
  static int MBCS_PrevPosCB(OGLE_Rec*, int offset);
  static const OGLE_Callbacks table_;
};

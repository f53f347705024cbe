// The movie encoder over FFmpeg: a QuickTime (.mov) file whose video track holds JPEG frames
// (the MJPEG encoder) with a time scale of 600 and each frame's own duration.
#include <memory>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "shell/movie.h"

namespace {

// Wraps one FFmpeg output file: open sets up the muxer, the encoder, a reusable frame and the
// colour converter; add_frame converts and encodes one picture; close flushes and writes the
// index. A failed open leaves what it allocated for close or the destructor to free through
// release.
class ffmpeg_encoder : public movie_encoder {
 public:
  ~ffmpeg_encoder() override { release(); }

  int open(const std::string& path, int w, int h) override {
    w_ = w;
    h_ = h;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    if (!codec) return AVERROR_ENCODER_NOT_FOUND;
    int err = avformat_alloc_output_context2(&fmt_, nullptr, "mov", path.c_str());
    if (err < 0 || !fmt_) return err < 0 ? err : AVERROR_MUXER_NOT_FOUND;
    stream_ = avformat_new_stream(fmt_, nullptr);
    ctx_ = avcodec_alloc_context3(codec);
    if (!stream_ || !ctx_) return AVERROR(ENOMEM);
    ctx_->width = w;
    ctx_->height = h;
    // The full-range YUV 4:2:0 format that the MJPEG encoder takes; the frame buffer and the
    // converter below use the same format.
    ctx_->pix_fmt = AV_PIX_FMT_YUVJ420P;
    ctx_->color_range = AVCOL_RANGE_JPEG;
    // A time base of 1/600 s makes the `units` passed to add_frame count directly as timestamp
    // ticks.
    ctx_->time_base = AVRational{1, 600};
    ctx_->flags |= AV_CODEC_FLAG_QSCALE;
    ctx_->global_quality = FF_QP2LAMBDA * 4;  // a normal JPEG quality
    // The mov muxer may ask for codec headers in the stream's extradata instead of in each packet.
    if (fmt_->oformat->flags & AVFMT_GLOBALHEADER) ctx_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((err = avcodec_open2(ctx_, codec, nullptr)) < 0) return err;
    if ((err = avcodec_parameters_from_context(stream_->codecpar, ctx_)) < 0) return err;
    stream_->time_base = AVRational{1, 600};
    // Formats flagged NOFILE do their own I/O, so only the others get an opened file.
    if (!(fmt_->oformat->flags & AVFMT_NOFILE) &&
        (err = avio_open(&fmt_->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0)
      return err;
    if ((err = avformat_write_header(fmt_, nullptr)) < 0) return err;
    // Set only once the header is out, so close writes a trailer only into a file that has a
    // header.
    header_written_ = true;
    frame_ = av_frame_alloc();
    pkt_ = av_packet_alloc();
    if (!frame_ || !pkt_) return AVERROR(ENOMEM);
    frame_->format = ctx_->pix_fmt;
    frame_->width = w;
    frame_->height = h;
    if ((err = av_frame_get_buffer(frame_, 0)) < 0) return err;
    // Same size in and out: the converter changes only the pixel format, ARGB to YUVJ420P.
    sws_ = sws_getContext(w, h, AV_PIX_FMT_ARGB, w, h, AV_PIX_FMT_YUVJ420P, SWS_BILINEAR, nullptr,
                          nullptr, nullptr);
    if (!sws_) return AVERROR(EINVAL);
    return 0;
  }

  int add_frame(const unsigned char* argb, int units) override {
    if (!ctx_ || !frame_) return AVERROR(EINVAL);
    // The encoder may still hold a reference to the last frame's buffers; this gives the frame its
    // own buffers before they are overwritten.
    int err = av_frame_make_writable(frame_);
    if (err < 0) return err;
    const uint8_t* src[1] = {argb};
    const int src_stride[1] = {w_ * 4};
    sws_scale(sws_, src, src_stride, 0, h_, frame_->data, frame_->linesize);
    frame_->pts = pts_;
    // Timestamps accumulate durations: frames of 30, 30 and 20 units get pts 0, 30 and 60, and the
    // next gets 80.
    pts_ += units;
    if ((err = avcodec_send_frame(ctx_, frame_)) < 0) return err;
    return drain(units);
  }

  int close() override {
    int err = 0;
    if (ctx_ && header_written_) {
      // A null frame tells the encoder to flush; drain(0) then leaves the durations of any late
      // packets as the encoder set them.
      avcodec_send_frame(ctx_, nullptr);
      drain(0);
      err = av_write_trailer(fmt_);
    }
    release();
    return err < 0 ? err : 0;
  }

 private:
  // Writes every packet the encoder has ready; `units` is the duration of the frame just sent
  // (MJPEG gives one packet per frame, in order).
  int drain(int units) {
    for (;;) {
      int err = avcodec_receive_packet(ctx_, pkt_);
      if (err == AVERROR(EAGAIN) || err == AVERROR_EOF) return 0;
      if (err < 0) return err;
      if (units > 0) pkt_->duration = units;
      // avformat_write_header may change the stream's time base, so timestamps are converted from
      // the encoder's.
      av_packet_rescale_ts(pkt_, ctx_->time_base, stream_->time_base);
      pkt_->stream_index = stream_->index;
      err = av_interleaved_write_frame(fmt_, pkt_);
      av_packet_unref(pkt_);
      if (err < 0) return err;
    }
  }

  // Each pointer is nulled after freeing, so the call from close and the later one from the
  // destructor do not free twice.
  void release() {
    if (sws_) sws_freeContext(sws_);
    sws_ = nullptr;
    if (frame_) av_frame_free(&frame_);
    if (pkt_) av_packet_free(&pkt_);
    if (ctx_) avcodec_free_context(&ctx_);
    if (fmt_) {
      if (fmt_->pb && !(fmt_->oformat->flags & AVFMT_NOFILE)) avio_closep(&fmt_->pb);
      avformat_free_context(fmt_);
      fmt_ = nullptr;
    }
    header_written_ = false;
  }

  int w_ = 0, h_ = 0;
  int64_t pts_ = 0;
  bool header_written_ = false;
  AVFormatContext* fmt_ = nullptr;
  AVStream* stream_ = nullptr;
  AVCodecContext* ctx_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* pkt_ = nullptr;
  SwsContext* sws_ = nullptr;
};

}  // namespace

// Checks for the MJPEG encoder and the mov muxer up front, so a build without them yields null
// here.
std::unique_ptr<movie_encoder> movie_make_ffmpeg_encoder() {
  if (!avcodec_find_encoder(AV_CODEC_ID_MJPEG) || !av_guess_format("mov", nullptr, nullptr))
    return nullptr;
  return std::unique_ptr<movie_encoder>(new ffmpeg_encoder);
}

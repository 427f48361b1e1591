#pragma once
// The hidden picture holder "BildContainer": the six faces of the editor's
// three formatting toggles, drawn here (24 x 25 pixels each). Never shown.
//   Image1 / Image2  bold F, released / pressed
//   Image3 / Image4  italic K, released / pressed
//   Image5 / Image6  underlined U, released / pressed
#include <QPixmap>
#include <QWidget>

class QLabel;

namespace brivex {

class frmPics : public QWidget {
    Q_OBJECT
  public:
    static constexpr int PictureWidth = 24;
    static constexpr int PictureHeight = 25;

    // The single instance, made on first use.
    static frmPics *get();

    // Picture n (1..6); a null pixmap for any other number.
    QPixmap Picture(int n) const;
    QLabel *Image(int n) const;

  private:
    frmPics();
    QLabel *m_images[6] = {};
};

} // namespace brivex

#include "app/AppIcon.h"

#include <QPainter>
#include <QPainterPath>

QImage AppIconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 32.0, size / 32.0);

    // The sheet, with a folded corner
    QPainterPath sheet;
    sheet.moveTo(5, 1.5);
    sheet.lineTo(21, 1.5);
    sheet.lineTo(27, 7.5);
    sheet.lineTo(27, 30.5);
    sheet.lineTo(5, 30.5);
    sheet.closeSubpath();
    painter.setPen(QPen(QColor(0x33, 0x44, 0x55), 1.2));
    painter.setBrush(QColor(0xF4, 0xF6, 0xF8));
    painter.drawPath(sheet);
    painter.drawLine(QPointF(21, 1.5), QPointF(21, 7.5));
    painter.drawLine(QPointF(21, 7.5), QPointF(27, 7.5));

    // The robot's head
    painter.setBrush(QColor(0x2E, 0x7D, 0xB8));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(9, 10, 14, 11), 2.5, 2.5);
    painter.drawRect(QRectF(15.3, 7, 1.4, 3));
    painter.drawEllipse(QPointF(16, 6.5), 1.6, 1.6);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(13, 14.5), 1.8, 1.8);
    painter.drawEllipse(QPointF(19, 14.5), 1.8, 1.8);
    painter.drawRect(QRectF(12.5, 18, 7, 1.2));

    // The "disallow" bar
    painter.setBrush(QColor(0xD3, 0x2F, 0x2F));
    painter.drawRoundedRect(QRectF(7, 23.5, 18, 4.5), 1.5, 1.5);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(10, 25.2, 12, 1.2));
    return image;
}

QIcon AppIcon()
{
    QIcon icon;
    for (int size : {16, 32})
        icon.addPixmap(QPixmap::fromImage(AppIconImage(size)));
    return icon;
}

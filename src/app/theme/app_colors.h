#pragma once

#include <QColor>
#include <QString>

namespace zorv::AppColors {

// The palette of the shared components and the light theme (0xAARRGGBB).
inline const QColor primary {0xFF3B81F4u}; // buttons, focus, links, the busy indicator
inline const QColor pageBackground {0xFFF7F7F8u};
inline const QColor white {0xFFFFFFFFu};
inline const QColor black {0xFF000000u};
inline const QColor greyBlue {0xFF636C79u}; // secondary texts
inline const QColor dark {0xFF2F3641u};
inline const QColor grey {0xFF99A0A8u}; // hints, disabled labels
inline const QColor disabled {0xFFE0E3E6u}; // disabled button background
inline const QColor border {0xFFF1F2F4u};
inline const QColor title {0xFF1C232Cu}; // drawer entries, headings
inline const QColor red {0xFFEB4143u}; // errors, offline
inline const QColor green {0xFF26BF56u}; // online
inline const QColor scrollHandle {
    0xFFB9BEC6u}; // the handle of a scroll bar, on a border-coloured track
// The modal barrier: black at 71 %.
inline const QColor barrier {0, 0, 0, 181};

// Outlines, fills and marks of the shared components.
inline const QColor outline {0xFFE0E3E6u}; // card, check box, radio and panel outlines; ring tracks
inline const QColor sheetHandle {0xFFE0E3E6u}; // the grab bar of a bottom sheet
inline const QColor subtleFill {0xFFF1F2F4u}; // round icon buttons, panel heads, read-only displays
inline const QColor selectedOption {0xFFF7F7F8u}; // a chosen radio option
inline const QColor choiceRow {0xFFF7F7F8u}; // an unchosen entry of a list to choose from
inline const QColor quietBorder {0xFFF7F7F8u}; // the outline of a large text area
inline const QColor selectedRow {0xFFEEF0F2u}; // the chosen line of a list, a row under the pointer
inline const QColor tooltip {0xFF1C232Cu}; // the body and the pointer of a tooltip
inline const QColor snackBar {0xFF323232u};
inline const QColor blackButton {0xFF0D1017u};
inline const QColor cancelButton {0xFFE7EAEEu}; // the quiet answer of a confirmation
inline const QColor accessKey {0xFFEEF3FDu}; // the keys of the access keypad
inline const QColor badgeShadow {0xFF9E9E9Eu}; // drawn at 40 % under a count badge
inline const QColor highlightGlow {0xFFCFCFCFu}; // the default glow of a highlighted widget
inline const QColor cardShadow {0, 0, 0, 60}; // under floating cards and drop-downs
inline const QColor softShadow {0, 0, 0, 40}; // under keys and small tiles
inline const QColor splash {0xFF2B5278u}; // the start-up splash; the drawer head without a picture

// The panels of the back office and the sale's lists: orders, finance, settings, printers.
inline const QColor panelText {0xFF1D2939u};
inline const QColor panelSecondaryText {0xFF667085u};
inline const QColor panelBorder {0xFFEAECF0u}; // cards, tiles, table rules, dividers
inline const QColor mutedFill {0xFFF2F4F7u}; // unchosen chips, grey bands, empty picture cells
inline const QColor chosenChip {0xFF1D2939u}; // the background of the chosen sort chip
inline const QColor inputBorder {0xFFD0D5DDu}; // an unfocused field's outline
inline const QColor switchTrackOff {0xFFD0D5DDu};
inline const QColor tabBorder {0xFFE4E7ECu}; // a tab that is not the current one
inline const QColor rowHighlight {0xFFE4E7ECu}; // a search result under the keyboard's choice
inline const QColor selectedTile {0xFFEFF4FFu}; // the chosen order of a list of tiles
inline const QColor unsentOrder {0xFFFEF7C3u}; // an order not yet sent
inline const QColor success {0xFF12B76Au}; // confirm, done, income
inline const QColor danger {0xFFF04438u}; // delete, cancel, outcome, a count over the limit
inline const QColor dangerFill {0xFFFEE4E2u}; // the band behind a refusal
inline const QColor dangerText {0xFFB42318u}; // the text of a refusal
inline const QColor warning {0xFFF79009u}; // a line whose stock runs short
inline const QColor warningBand {0xFFFDB022u}; // the band of an error over a list
inline const QColor cashback {0xFF2DB15Cu}; // a client's cashback

// The keys of the on-screen keyboard: light labels on a dark gradient.
inline const QColor virtualKeyTop {0xFF23272Du};
inline const QColor virtualKeyBottom {0xFF1C1B1Eu};

// Veils and barriers.
inline const QColor pictureVeil {255, 255, 255, 110}; // over the picture of a product out of stock
inline const QColor selectedVeil {255, 255, 255, 140}; // over a chosen cell, under its tick
inline const QColor toolkitBarrier {0, 0, 0, 138}; // the toolkit's own modal routes: black at 54 %
inline const QColor clearBarrier {0, 0, 0, 0}; // a route that dims nothing

// A colour as a style sheet writes it: "#rrggbb", or "#aarrggbb" when not opaque.
inline QString css(const QColor& colour)
{
    return colour.name(colour.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

} // namespace zorv::AppColors

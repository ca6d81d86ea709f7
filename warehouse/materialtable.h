#pragma once

#include <QString>

#include <array>

// The materials the warehouse offers: each thumbnail's control name, the
// material path that a click loads and stores in the template tile's tag
// (character for character: "Кирпич6" with a capital, "кирпич6p" with a Latin
// p), its place and size in twips on the materials window, and its tooltip.
struct Material
{
    const char *control;
    const char16_t *path;
    int left;
    int top;
    int width;
    int height;
    const char16_t *tooltip;
};

inline constexpr std::array<Material, 19> materialTable = {{
    {"Image4", u"source\\кирпич1.gif", 240, 2880, 900, 345, u""},
    {"Image9", u"source\\кирпич1p.gif", 1200, 2880, 450, 345, u""},
    {"Image6", u"source\\кирпич2.gif", 240, 3240, 900, 345, u""},
    {"Image12", u"source\\кирпич2p.gif", 1200, 3240, 450, 345, u""},
    {"Image5", u"source\\кирпич3.gif", 240, 3600, 900, 345, u""},
    {"Image13", u"source\\кирпич3p.gif", 1200, 3600, 450, 345, u""},
    {"Image7", u"source\\кирпич4.gif", 240, 3960, 900, 345, u""},
    {"Image14", u"source\\кирпич4p.gif", 1200, 3960, 450, 345, u""},
    {"Image8", u"source\\Кирпич6.gif", 240, 4320, 900, 345, u""},
    {"Image15", u"source\\кирпич6p.gif", 1200, 4320, 450, 345, u""},
    {"Image16", u"source\\door2.gif", 1800, 2880, 675, 1425, u""},
    {"Image2", u"source\\окно1.gif", 2520, 2880, 675, 900, u"окно"},
    {"Image10", u"source\\отлив2.gif", 3480, 2880, 870, 900, u""},
    {"Image17", u"source\\отлив3.gif", 4440, 2880, 1110, 900, u""},
    {"Image11", u"source\\отлив1.gif", 5640, 2760, 870, 900, u""},
    {"Image1", u"source\\Дерево.gif", 120, 4800, 1410, 1590, u""},
    {"Image18", u"source\\Кустарник.gif", 1680, 5280, 735, 990, u""},
    {"Image20", u"source\\Тюльпан.gif", 2640, 5760, 285, 525, u""},
    {"Image3", u"source\\роза.gif", 3120, 5400, 435, 900, u""},
}};

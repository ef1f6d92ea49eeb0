// The boards this emulator knows, by iNES mapper number.
#include "mapper/mapper.h"

namespace ombrix {

// Board initialisers (each in the file named after its number).
// BOARD-DECLARATIONS (keep sorted)
void Map1_Init();
void Map2_Init();
void Map3_Init();
void Map4_Init();
void Map7_Init();
void Map8_Init();
void Map11_Init();
void Map13_Init();
void Map22_Init();
void Map32_Init();
void Map34_Init();
void Map64_Init();
void Map66_Init();
void Map68_Init();
void Map70_Init();
void Map71_Init();
void Map72_Init();
void Map75_Init();
void Map76_Init();
void Map77_Init();
void Map78_Init();
void Map80_Init();
void Map82_Init();
void Map86_Init();
void Map87_Init();
void Map88_Init();
void Map89_Init();
void Map91_Init();
void Map92_Init();
void Map93_Init();
void Map94_Init();
void Map95_Init();
void Map97_Init();
void Map101_Init();
void Map107_Init();
void Map108_Init();
void Map122_Init();
void Map151_Init();
void Map180_Init();
void Map193_Init();
void Map194_Init();
void Map222_Init();
void Map241_Init();
void Map242_Init();
void Map244_Init();
void Map246_Init();

const MapperTable_tag MapperTable[] = {
    {0, Map0_Init},
    {1, Map1_Init},
    {2, Map2_Init},
    {3, Map3_Init},
    {4, Map4_Init},
    {7, Map7_Init},
    {8, Map8_Init},
    {11, Map11_Init},
    {13, Map13_Init},
    {22, Map22_Init},
    {32, Map32_Init},
    {34, Map34_Init},
    {64, Map64_Init},
    {66, Map66_Init},
    {68, Map68_Init},
    {70, Map70_Init},
    {71, Map71_Init},
    {72, Map72_Init},
    {75, Map75_Init},
    {76, Map76_Init},
    {77, Map77_Init},
    {78, Map78_Init},
    {80, Map80_Init},
    {82, Map82_Init},
    {86, Map86_Init},
    {87, Map87_Init},
    {88, Map88_Init},
    {89, Map89_Init},
    {91, Map91_Init},
    {92, Map92_Init},
    {93, Map93_Init},
    {94, Map94_Init},
    {95, Map95_Init},
    {97, Map97_Init},
    {101, Map101_Init},
    {107, Map107_Init},
    {108, Map108_Init},
    {122, Map122_Init},
    {151, Map151_Init},
    {180, Map180_Init},
    {193, Map193_Init},
    {194, Map194_Init},
    {222, Map222_Init},
    {241, Map241_Init},
    {242, Map242_Init},
    {244, Map244_Init},
    {246, Map246_Init},
    {-1, nullptr},
};

}  // namespace ombrix

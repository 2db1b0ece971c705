#pragma once

// The type id of every stored record and enumeration kind. The tag byte
// written before a body is the id + 32. No two kinds share an id; the
// adapters are registered in the order of this list.
namespace zorv::nusk::TypeIds {

inline constexpr int EmployeeModel = 0;
inline constexpr int RoleModel = 1;
inline constexpr int BrandModel = 2;
inline constexpr int DiscountModel = 3;
inline constexpr int CategoryModel = 4;
inline constexpr int PrinterModel = 5;
inline constexpr int ProductModel = 6;
inline constexpr int SubCategoryModel = 7;
inline constexpr int ProductPackageModel = 8;
inline constexpr int MeasurementUnitModel = 9;
inline constexpr int CustomCategoryModel = 10;
inline constexpr int ShiftModel = 11;
inline constexpr int OrderModel = 12;
inline constexpr int PaymentTypeModel = 13;
inline constexpr int OrderItemModel = 14;
inline constexpr int SellStateNuskModel = 15;
inline constexpr int OrderStatus = 16;
inline constexpr int ClientModel = 17;
inline constexpr int OrderPaymentTypeModel = 18;
inline constexpr int IconModel = 19;
inline constexpr int OrganizationSettingsModel = 20;
inline constexpr int SocketMessageModel = 21;
inline constexpr int ProductStoreModel = 22;
inline constexpr int IdNameModel = 23;
inline constexpr int OrderFromSocketModel = 24;
inline constexpr int CreatedByModel = 25;
inline constexpr int ValueLabelModel = 26;
inline constexpr int SellStateStatus = 27;
inline constexpr int TabModel = 28;
inline constexpr int OrderChildModel = 32;
inline constexpr int FinanceOperationModel = 33;
inline constexpr int TaxModel = 37;
inline constexpr int ProductSizeModel = 40;
inline constexpr int BoxModel = 41;
inline constexpr int ImageModel = 42;
inline constexpr int ClientGroupModel = 43;

// The tag byte of a kind's body.
constexpr int stored(int typeId)
{
    return typeId + 32;
}

} // namespace zorv::nusk::TypeIds

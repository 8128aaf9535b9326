-- admin, nothing chosen
Select Count(*) As N FROM  [SecPRICE] LEFT JOIN [SecCustomer] ON [SecPRICE].[SecCustomer_ID]=[SecCustomer].[SecCustomer_ID] LEFT JOIN [Goods] ON [SecPrice].[Goods_No]=[Goods].[Goods_No] 
-- admin, every control set
Select Count(*) As N FROM  [SecPRICE] LEFT JOIN [SecCustomer] ON [SecPRICE].[SecCustomer_ID]=[SecCustomer].[SecCustomer_ID] LEFT JOIN [Goods] ON [SecPrice].[Goods_No]=[Goods].[Goods_No]  WHERE  [Goods].Goods_No IN (SELECT Goods_No FROM {goods} )  and [SecCustomer].SecCustomer_ID IN (SELECT Customer_ID As SecCustomer_ID FROM {cust} )
-- clerk, nothing picked
Select Count(*) As N FROM  [SecPRICE] LEFT JOIN [SecCustomer] ON [SecPRICE].[SecCustomer_ID]=[SecCustomer].[SecCustomer_ID] LEFT JOIN [Goods] ON [SecPrice].[Goods_No]=[Goods].[Goods_No]  WHERE  [Goods].[Brand] IN (SELECT Brand FROM RightBrand WHERE UserNo='clerk')  and [SecCustomer].[Customer_ID] IN (SELECT Customer_ID FROM RightCust WHERE UserNo='clerk' ) 
-- clerk, every pick
Select Count(*) As N FROM  [SecPRICE] LEFT JOIN [SecCustomer] ON [SecPRICE].[SecCustomer_ID]=[SecCustomer].[SecCustomer_ID] LEFT JOIN [Goods] ON [SecPrice].[Goods_No]=[Goods].[Goods_No]  WHERE  [Goods].Goods_No IN (SELECT Goods_No FROM {goods} )  and [SecCustomer].SecCustomer_ID IN (SELECT Customer_ID As SecCustomer_ID FROM {cust} )

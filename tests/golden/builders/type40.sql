-- admin, nothing chosen
Select Count(*) As N FROM  [PRICE] LEFT JOIN [Customer] ON [PRICE].[Customer_ID]=[Customer].[Customer_ID] LEFT JOIN [Goods] ON [Price].[Goods_No]=[Goods].[Goods_No] 
-- admin, every control set
Select Count(*) As N FROM  [PRICE] LEFT JOIN [Customer] ON [PRICE].[Customer_ID]=[Customer].[Customer_ID] LEFT JOIN [Goods] ON [Price].[Goods_No]=[Goods].[Goods_No]  WHERE  [Goods].Goods_No IN (SELECT Goods_No FROM {goods} )  and [Customer].Customer_ID IN (SELECT Customer_ID FROM {cust} )
-- clerk, nothing picked
Select Count(*) As N FROM  [PRICE] LEFT JOIN [Customer] ON [PRICE].[Customer_ID]=[Customer].[Customer_ID] LEFT JOIN [Goods] ON [Price].[Goods_No]=[Goods].[Goods_No]  WHERE  [Goods].[Brand] IN (SELECT Brand FROM RightBrand WHERE UserNo='clerk')  and [Customer].[Customer_ID] IN (SELECT Customer_ID FROM RightCust WHERE UserNo='clerk' ) 
-- clerk, every pick
Select Count(*) As N FROM  [PRICE] LEFT JOIN [Customer] ON [PRICE].[Customer_ID]=[Customer].[Customer_ID] LEFT JOIN [Goods] ON [Price].[Goods_No]=[Goods].[Goods_No]  WHERE  [Goods].Goods_No IN (SELECT Goods_No FROM {goods} )  and [Customer].Customer_ID IN (SELECT Customer_ID FROM {cust} )

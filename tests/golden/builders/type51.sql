-- admin, nothing chosen
Select Count(*) As N FROM  [ColorPriceChg] LEFT JOIN [Customer] ON [ColorPRICECHG].[Customer_ID]=[Customer].[Customer_ID] LEFT JOIN [Goods] ON [ColorPriceChg].[Goods_No]=[Goods].[Goods_No] LEFT JOIN [DictColor] ON [ColorPriceChg].[ColorID]=[DictColor].[ColorID] 
-- admin, every control set
Select Count(*) As N FROM  [ColorPriceChg] LEFT JOIN [Customer] ON [ColorPRICECHG].[Customer_ID]=[Customer].[Customer_ID] LEFT JOIN [Goods] ON [ColorPriceChg].[Goods_No]=[Goods].[Goods_No] LEFT JOIN [DictColor] ON [ColorPriceChg].[ColorID]=[DictColor].[ColorID]  WHERE  [Goods].Goods_No IN (SELECT Goods_No FROM {goods} )  and [Customer].Customer_ID IN (SELECT Customer_ID FROM {cust} )
-- clerk, nothing picked
Select Count(*) As N FROM  [ColorPriceChg] LEFT JOIN [Customer] ON [ColorPRICECHG].[Customer_ID]=[Customer].[Customer_ID] LEFT JOIN [Goods] ON [ColorPriceChg].[Goods_No]=[Goods].[Goods_No] LEFT JOIN [DictColor] ON [ColorPriceChg].[ColorID]=[DictColor].[ColorID]  WHERE  [Goods].[Brand] IN (SELECT Brand FROM RightBrand WHERE UserNo='clerk')  and [Customer].[Customer_ID] IN (SELECT Customer_ID FROM RightCust WHERE UserNo='clerk' ) 
-- clerk, every pick
Select Count(*) As N FROM  [ColorPriceChg] LEFT JOIN [Customer] ON [ColorPRICECHG].[Customer_ID]=[Customer].[Customer_ID] LEFT JOIN [Goods] ON [ColorPriceChg].[Goods_No]=[Goods].[Goods_No] LEFT JOIN [DictColor] ON [ColorPriceChg].[ColorID]=[DictColor].[ColorID]  WHERE  [Goods].Goods_No IN (SELECT Goods_No FROM {goods} )  and [Customer].Customer_ID IN (SELECT Customer_ID FROM {cust} )

-- admin, nothing chosen
Select Count(*) As N FROM  [CustomerDiscount] LEFT JOIN [Customer] ON [CustomerDiscount].[Customer_ID]=[Customer].[Customer_ID] 
-- admin, every control set
Select Count(*) As N FROM  [CustomerDiscount] LEFT JOIN [Customer] ON [CustomerDiscount].[Customer_ID]=[Customer].[Customer_ID]  WHERE  [Customer].Customer_ID IN (SELECT Customer_ID FROM {cust} )
-- clerk, nothing picked
Select Count(*) As N FROM  [CustomerDiscount] LEFT JOIN [Customer] ON [CustomerDiscount].[Customer_ID]=[Customer].[Customer_ID]  WHERE  [Customer].[Customer_ID] IN (SELECT Customer_ID FROM RightCust WHERE UserNo='clerk' )  and [CustomerDiscount].[Brand] IN (SELECT Brand FROM RightBrand WHERE UserNo='clerk') 
-- clerk, every pick
Select Count(*) As N FROM  [CustomerDiscount] LEFT JOIN [Customer] ON [CustomerDiscount].[Customer_ID]=[Customer].[Customer_ID]  WHERE  [Customer].Customer_ID IN (SELECT Customer_ID FROM {cust} ) and [CustomerDiscount].[Brand] IN (SELECT Brand FROM RightBrand WHERE UserNo='clerk') 

Select Count(*) As N FROM  [Location] LEFT JOIN [Warehouse] ON [Location].[Warehouse_No]=[Warehouse].[Warehouse_No] LEFT JOIN [Goods] ON [Location].[Goods_No]=[Goods].[Goods_No] 

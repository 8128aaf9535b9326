-- admin, nothing chosen
Select Count(*) As N From [Plan],[Goods]  Where [Plan].[Goods_No]=[Goods].[Goods_No] 
-- admin, every control set
Select Count(*) As N From [Plan],[Goods]  Where [Plan].[Goods_No]=[Goods].[Goods_No]  and [Plan].Goods_No IN (SELECT Goods_No FROM {goods} ) 
-- clerk, nothing picked
Select Count(*) As N From [Plan],[Goods]  Where [Plan].[Goods_No]=[Goods].[Goods_No]  and [Goods].[Brand] IN (SELECT Brand FROM RightBrand WHERE UserNo='clerk') 
-- clerk, every pick
Select Count(*) As N From [Plan],[Goods]  Where [Plan].[Goods_No]=[Goods].[Goods_No]  and [Plan].Goods_No IN (SELECT Goods_No FROM {goods} ) 

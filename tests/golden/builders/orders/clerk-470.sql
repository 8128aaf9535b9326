Select Count(*) As [行数] From [Pubudget]   WHERE  [Pubudget].[Brand] IN (SELECT Brand FROM RightBrand WHERE UserNo='clerk') 

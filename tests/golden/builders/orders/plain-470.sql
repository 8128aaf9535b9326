Select Count(*) As [行数] From [Pubudget]  
